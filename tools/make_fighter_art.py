#!/usr/bin/env python3
"""Draws the battle's fighters, assets/art/fighters/*.svg: every fighter kind
as a rig of four parts (torso with legs, head, two hands) that the fighter
template puts together and animates, facing right (the rig is mirrored to
face left). Standard library only; the shapes are written out by hand here
so that one palette per kind keeps the family consistent.

    python3 tools/make_fighter_art.py [output folder]

Parts and their pivots (100 art pixels = 1 world unit; the fighter's origin
is at its feet, see assets/data/stage/fighter.json for where each pivot sits):
  <kind>_body  48 x 58, pivot at the hips (24, 36 from the top)
  <kind>_head  48 x 48, pivot at the neck (22, 44 from the top)
  <kind>_hand  16 x 16, pivot at the palm (centre)
Allies are light (pale skin, bright cloth, helmets and hats); enemies are
dark-skinned with ears or horns, so the side reads without colour too.
"""
import json
import os
import sys

OUTLINE = "#1e1a24"
W = 2.4  # outline width


def svg(width, height, comment, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n  <!-- {comment} -->\n' + "\n".join("  " + line for line in body) + "\n</svg>\n")


def stroke(width=W):
    return f'stroke="{OUTLINE}" stroke-width="{width}" stroke-linejoin="round" stroke-linecap="round"'


# --- torsos -------------------------------------------------------------------

def legs(p, heavy=False):
    """Two short legs with boots, feet at the bottom edge (y = 58); the front
    boot's toe points right."""
    w = 9 if heavy else 8
    return [
        f'<path d="M{14} 36 L {14 + w} 36 L {14 + w} 50 L {14} 50 Z" fill="{p["legs"]}" {stroke()}/>',
        f'<path d="M{26} 36 L {26 + w} 36 L {26 + w} 50 L {26} 50 Z" fill="{p["legs"]}" {stroke()}/>',
        f'<path d="M12 49 L {15 + w} 49 L {17 + w} 56 L 12 56 Z" fill="{p["boots"]}" {stroke()}/>',
        f'<path d="M25 49 L {28 + w} 49 C {33 + w} 50, {35 + w} 53, {34 + w} 56 L 25 56 Z" fill="{p["boots"]}" {stroke()}/>',
    ]


def tunic_body(p, comment, heavy=False, robe=False):
    out = []
    if not robe:
        out += legs(p, heavy)
    if robe:
        # A long robe down to the boots, flaring at the hem.
        out += [f'<path d="M14 50 L 20 56 L 12 56 Z" fill="{p["boots"]}" {stroke()}/>',
                f'<path d="M30 50 L 40 56 L 28 56 Z" fill="{p["boots"]}" {stroke()}/>',
                f'<path d="M13 8 C 18 5, 30 5, 35 8 L 40 52 C 30 55, 18 55, 8 52 Z" fill="{p["cloth"]}" {stroke()}/>',
                f'<path d="M24 9 L 24 53" stroke="{p["trim"]}" stroke-width="3"/>',
                f'<path d="M9 49 C 18 52, 30 52, 39 49" fill="none" stroke="{p["trim"]}" stroke-width="3"/>']
    else:
        x0, x1 = (7, 41) if heavy else (10, 38)
        out += [f'<path d="M{x0 + 3} 8 C {x0 + 8} 4, {x1 - 8} 4, {x1 - 3} 8 L {x1} 36 C {x1 - 8} 39, {x0 + 8} 39, {x0} 36 Z" '
                f'fill="{p["cloth"]}" {stroke()}/>',
                f'<path d="M{x0 + 1} 31 L {x1 - 1} 31" stroke="{p["belt"]}" stroke-width="4"/>',
                # The buckle sits forward, on the right: the fighter faces that way.
                f'<rect x="{x1 - 12}" y="28.5" width="6" height="5" rx="1" fill="{p["trim"]}" {stroke(1.2)}/>']
        if "emblem" in p:
            out += [p["emblem"]]
    return svg(48, 58, comment, out)


# --- heads ----------------------------------------------------------------------

def face(p, cx=23, cy=26, r=14):
    """A round face looking right: eyes and nose on the right half."""
    return [
        f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{p["skin"]}" {stroke()}/>',
        f'<ellipse cx="{cx + 5}" cy="{cy - 1}" rx="2" ry="2.8" fill="{OUTLINE}"/>',
        f'<ellipse cx="{cx + 11}" cy="{cy - 1}" rx="1.6" ry="2.5" fill="{OUTLINE}"/>',
        f'<path d="M{cx + 12} {cy + 3} C {cx + 16} {cy + 4}, {cx + 16} {cy + 7}, {cx + 12} {cy + 7}" '
        f'fill="{p["skin_dark"]}" {stroke(1.4)}/>',
    ]


def enemy_face(p, cx=23, cy=27, r=13):
    """A scowling face looking right: glowing eyes under a heavy brow."""
    return [
        f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{p["skin"]}" {stroke()}/>',
        f'<path d="M{cx + 2} {cy - 5} L {cx + 14} {cy - 2}" {stroke(2.6)}/>',
        f'<circle cx="{cx + 6}" cy="{cy}" r="2.3" fill="{p["eyes"]}" {stroke(1)}/>',
        f'<circle cx="{cx + 12}" cy="{cy + 1}" r="1.9" fill="{p["eyes"]}" {stroke(1)}/>',
        f'<path d="M{cx + 4} {cy + 7} L {cx + 13} {cy + 6}" {stroke(1.8)}/>',
        f'<path d="M{cx + 6} {cy + 6.5} L {cx + 7} {cy + 9.5} L {cx + 8.5} {cy + 6.3} Z" fill="#f4eedc" {stroke(0.8)}/>',
    ]


def head_weak(p):
    out = face(p)
    # A cloth cap with a brim pointing forward.
    out += [f'<path d="M9 22 C 9 8, 34 6, 37 20 L 42 22 L 9 23 Z" fill="{p["hat"]}" {stroke()}/>',
            f'<path d="M12 14 C 16 11, 22 10, 26 11" fill="none" stroke="#ffffff" stroke-width="1.6" opacity="0.7"/>']
    return svg(48, 48, "The squire, the weak ally: a cloth cap over a round face looking right.", out)


def head_normal(p):
    out = face(p, cy=27)
    # A steel helmet with a nose guard and a blue plume streaming back.
    out += [f'<path d="M6 16 C 2 10, 6 4, 13 5 C 11 8, 11 11, 13 13 Z" fill="{p["plume"]}" {stroke()}/>',
            f'<path d="M8 25 C 7 10, 37 8, 39 24 L 39 26 L 8 27 Z" fill="{p["steel"]}" {stroke()}/>',
            f'<path d="M33 24 L 36 24 L 35 33 L 33 33 Z" fill="{p["steel"]}" {stroke(1.6)}/>',
            f'<path d="M14 14 C 19 11, 25 10, 30 12" fill="none" stroke="#ffffff" stroke-width="2" opacity="0.8"/>']
    return svg(48, 48, "The knight, the normal ally: a steel helmet with a nose guard and a blue plume.", out)


def head_strong(p):
    out = face(p, cy=29, r=13)
    # A tall pointed hat bending back, a wide brim forward, a gold band.
    out += [f'<path d="M10 22 C 14 14, 16 6, 10 0 C 22 2, 30 10, 33 21 Z" fill="{p["hat"]}" {stroke()}/>',
            f'<path d="M3 24 C 14 19, 34 18, 45 23 C 34 27, 14 27, 3 24 Z" fill="{p["hat"]}" {stroke()}/>',
            f'<path d="M12 20 C 18 18, 26 18, 32 20" fill="none" stroke="{p["trim"]}" stroke-width="3"/>',
            f'<path d="M14 36 C 18 45, 30 45, 34 35 C 30 38, 18 38, 14 36 Z" fill="#f1ede4" {stroke(1.6)}/>']
    return svg(48, 48, "The mage, the strong ally: a tall red hat with a gold band, a white beard.", out)


def head_king(p):
    out = face(p, cy=24)
    # White hair and a full beard; the crown is its own sprite above the head.
    out += [f'<path d="M9 20 C 8 8, 36 6, 37 18 C 30 14, 18 14, 9 20 Z" fill="#f1ede4" {stroke()}/>',
            f'<path d="M10 28 C 12 46, 36 46, 38 27 C 34 32, 28 32, 24 31 C 19 31, 14 31, 10 28 Z" fill="#f1ede4" {stroke()}/>',
            f'<path d="M28 34 C 31 35, 34 34, 35 32" fill="none" {stroke(1.4)}/>']
    return svg(48, 48, "The king's head: white hair and a full beard, looking right (the crown is its own sprite).", out)


def head_goblin(p, hooded=False):
    out = []
    # Long ears swept back: the goblins' silhouette.
    out += [f'<path d="M12 24 L 0 12 L 14 18 Z" fill="{p["skin"]}" {stroke()}/>',
            f'<path d="M32 22 L 46 14 L 35 27 Z" fill="{p["skin"]}" {stroke()}/>']
    out += enemy_face(p, cy=28)
    if hooded:
        out += [f'<path d="M8 28 C 4 10, 30 4, 38 20 L 38 24 C 30 16, 16 16, 10 30 Z" fill="{p["hood"]}" {stroke()}/>']
    else:
        out += [f'<path d="M12 17 C 16 11, 24 10, 30 14" fill="none" {stroke(2)}/>',
                f'<path d="M15 15 L 16 11 M 21 13 L 22 9 M 26 14 L 28 10" {stroke(1.6)}/>']
    what = "the goblin archer, hooded" if hooded else "the goblin grunt, with a tuft of hair"
    return svg(48, 48, f"Head of {what}: long ears swept back, a scowl looking right, pale eyes.", out)


def head_orc(p, shaman=False):
    out = []
    # Broad curved horns: the orcs' silhouette.
    out += [f'<path d="M11 18 C 2 16, 0 6, 4 0 C 6 8, 11 10, 17 12 Z" fill="#e8dcc0" {stroke()}/>',
            f'<path d="M33 16 C 41 12, 44 4, 42 0 C 46 6, 47 16, 36 22 Z" fill="#e8dcc0" {stroke()}/>']
    out += enemy_face(p, cy=28, r=15)
    # Tusks.
    out += [f'<path d="M30 36 L 31 31 L 33 36 Z" fill="#f4eedc" {stroke(1)}/>']
    if shaman:
        out += [f'<path d="M10 22 C 12 10, 34 10, 37 21 L 33 19 C 28 15, 18 15, 12 24 Z" fill="{p["hood"]}" {stroke()}/>',
                f'<path d="M22 12 L 24 4 L 27 12" fill="{p["eyes"]}" {stroke(1.4)}/>']
    else:
        out += [f'<path d="M9 24 C 8 10, 38 8, 39 22 L 39 24 L 9 25 Z" fill="{p["steel"]}" {stroke()}/>',
                f'<path d="M13 24 L 13 20 M 20 23 L 20 19 M 27 23 L 27 19 M 34 23 L 34 19" {stroke(1.4)}/>']
    what = "the orc shaman, with a hood and a bone crest" if shaman else "the orc brute, with an iron cap"
    return svg(48, 48, f"Head of {what}: big horns, tusks, a scowl looking right.", out)


# --- hands ----------------------------------------------------------------------

def hand(p, comment):
    return svg(16, 16, comment, [f'<circle cx="8" cy="8" r="6" fill="{p["skin"]}" {stroke(2)}/>',
                                 f'<path d="M9 4.5 C 11.5 5, 12.5 7, 12 9" fill="none" {stroke(1.2)}/>'])


def glove(p, comment):
    return svg(16, 16, comment, [f'<rect x="2" y="2" width="12" height="12" rx="4" fill="{p["glove"]}" {stroke(2)}/>',
                                 f'<path d="M4 6 L 12 6" stroke="#ffffff" stroke-width="1.4" opacity="0.6"/>'])


# --- weapons, the crown and the speech bubble -------------------------------------
# Each weapon points up (the sword's swing turns it forward) with its pivot
# at the grip, where the hand slot holds it.

def weapon_drawings():
    yield "sword", (22, 64, [0.5, 12 / 64]), svg(22, 64, "The knight's sword, blade up, pivot at the grip.", [
        f'<path d="M11 2 L 15 9 L 15 44 L 7 44 L 7 9 Z" fill="#e6ecf2" {stroke()}/>',
        '<path d="M11 6 L 11 42" stroke="#9fb0c0" stroke-width="1.6"/>',
        f'<path d="M2 44 L 20 44 L 20 48 L 2 48 Z" fill="#c9a44a" {stroke()}/>',
        f'<path d="M8.5 48 L 13.5 48 L 13.5 58 L 8.5 58 Z" fill="#6a4424" {stroke(1.8)}/>',
        f'<circle cx="11" cy="60" r="3" fill="#c9a44a" {stroke(1.6)}/>'])
    yield "dagger", (14, 34, [0.5, 8 / 34]), svg(14, 34, "The goblin's jagged dagger, held in the left hand.", [
        f'<path d="M7 2 L 11 8 L 9 11 L 11 14 L 10 22 L 4 22 L 3 8 Z" fill="#c8c2b0" {stroke(1.8)}/>',
        f'<path d="M1 22 L 13 22 L 13 25 L 1 25 Z" fill="#5a4030" {stroke(1.6)}/>',
        f'<path d="M5 25 L 9 25 L 9 32 L 5 32 Z" fill="#3a2818" {stroke(1.6)}/>'])
    yield "club", (28, 58, [0.5, 10 / 58]), svg(28, 58, "The orc brute's spiked club.", [
        f'<path d="M10 48 L 9 26 C 4 20, 4 6, 14 3 C 24 6, 24 20, 19 26 L 18 48 Z" fill="#8a5a30" {stroke()}/>',
        f'<path d="M6 12 L 1 10 M 22 12 L 27 10 M 7 22 L 2 24 M 21 22 L 26 24 M 14 3 L 14 0" {stroke(2.4)}/>',
        f'<path d="M9 46 L 19 46 L 19 56 L 9 56 Z" fill="#3a2818" {stroke(1.8)}/>'])
    yield "mace", (28, 62, [0.5, 10 / 62]), svg(28, 62, "The king's golden mace, his own weapon: a flanged head on a royal haft.", [
        f'<path d="M11.5 22 L 16.5 22 L 16.5 56 L 11.5 56 Z" fill="#6b3fa0" {stroke(1.8)}/>',
        f'<path d="M14 2 L 24 10 L 24 20 L 14 26 L 4 20 L 4 10 Z" fill="#f0c040" {stroke()}/>',
        f'<path d="M14 2 L 14 26 M 4 15 L 24 15" stroke="#b7860f" stroke-width="2"/>',
        f'<circle cx="14" cy="14" r="3" fill="#d6323a" {stroke(1.2)}/>',
        f'<circle cx="14" cy="58" r="3.2" fill="#f0c040" {stroke(1.6)}/>'])
    yield "bow", (32, 72, [20 / 32, 0.5]), svg(32, 72, "A longbow held at its grip, the wood bending forward (right), the string behind.", [
        f'<path d="M8 4 L 8 68" stroke="#f4eedc" stroke-width="1.4"/>',
        f'<path d="M8 4 C 30 14, 30 58, 8 68 L 10 66 C 26 56, 26 16, 10 6 Z" fill="#9a6234" {stroke(2)}/>',
        f'<path d="M17 30 L 24 30 L 24 42 L 17 42 Z" fill="#4a2e18" {stroke(1.6)}/>'])
    yield "staff", (22, 96, [0.5, 36 / 96]), svg(22, 96, "The mage's staff: a crooked shaft crowned by a glowing blue crystal.", [
        f'<path d="M9 24 L 13 24 L 13 94 L 9 94 Z" fill="#8a5a30" {stroke(2)}/>',
        f'<path d="M5 24 C 4 18, 6 14, 8 12 M 17 24 C 18 18, 16 14, 14 12" fill="none" stroke="#8a5a30" stroke-width="3"/>',
        f'<path d="M11 1 L 18 11 L 11 22 L 4 11 Z" fill="#7fe0ff" {stroke(2)}/>',
        '<path d="M11 4 L 14 11 L 11 18" fill="none" stroke="#ffffff" stroke-width="1.6"/>'])
    yield "dark_staff", (22, 96, [0.5, 36 / 96]), svg(22, 96, "The orc shaman's staff: a bone shaft with a horned skull.", [
        f'<path d="M9 22 L 13 22 L 13 94 L 9 94 Z" fill="#d8ccb0" {stroke(2)}/>',
        f'<path d="M4 6 C 0 4, 0 0, 2 0 M 18 6 C 22 4, 22 0, 20 0" fill="none" {stroke(2)}/>',
        f'<path d="M3 8 C 3 2, 19 2, 19 8 L 19 14 L 15 20 L 7 20 L 3 14 Z" fill="#efe6d0" {stroke(2)}/>',
        '<circle cx="8" cy="11" r="2.4" fill="#9af0ff"/>',
        '<circle cx="14" cy="11" r="2.4" fill="#9af0ff"/>'])


def extra_drawings():
    # The crown hangs on the head's pivot (the neck): its pivot lies below the
    # picture, so that it sits on top of the king's hair.
    yield "crown", [0.5, -1.05], svg(40, 30, "The king's crown, worn above his head: five gold points with red and blue gems.", [
        f'<path d="M4 26 L 2 6 L 11 14 L 15 2 L 20 12 L 25 2 L 29 14 L 38 6 L 36 26 Z" fill="#f0c040" {stroke()}/>',
        f'<path d="M4 21 L 36 21" stroke="#b7860f" stroke-width="2.4"/>',
        f'<circle cx="20" cy="17" r="2.8" fill="#d6323a" {stroke(1.2)}/>',
        f'<circle cx="10" cy="18" r="2" fill="#3f8cc4" {stroke(1)}/>',
        f'<circle cx="30" cy="18" r="2" fill="#3f8cc4" {stroke(1)}/>'])


# --- the kinds --------------------------------------------------------------------

ALLY_SKIN = {"skin": "#f3c9a0", "skin_dark": "#d9a274"}

KINDS = {
    "ally_weak": dict(ALLY_SKIN, cloth="#efe4c6", trim="#b08a52", belt="#7a5a34", legs="#8a6a44", boots="#5a4030",
                      hat="#d9c49a"),
    "ally_normal": dict(ALLY_SKIN, cloth="#3f8cc4", trim="#f2f5f8", belt="#1f3f5c", legs="#5d6b78", boots="#343c46",
                        steel="#cfd8e0", plume="#2f74b0", glove="#9aa7b3",
                        emblem=f'<path d="M21 12 L 27 12 L 27 20 L 24 24 L 21 20 Z" fill="#f2f5f8" {stroke(1.4)}/>'),
    "ally_strong": dict(ALLY_SKIN, cloth="#b3332a", trim="#f0c040", belt="#6a1a14", legs="#5a2420", boots="#3a1a14",
                        hat="#a12a22"),
    "king": dict(ALLY_SKIN, cloth="#6b3fa0", trim="#f6f1e6", belt="#f0c040", legs="#3f2a5c", boots="#2a1d3c",
                 emblem=f'<path d="M24 8 L 24 30" stroke="#f0c040" stroke-width="3"/>'),
    "goblin": {"skin": "#5a9a2e", "eyes": "#fff27a", "cloth": "#6b4a2e", "belt": "#3a2818", "trim": "#b9b9b9",
               "legs": "#4a3520", "boots": "#2a1f14"},
    "goblin_archer": {"skin": "#6c8c30", "eyes": "#fff27a", "cloth": "#4d5a2a", "belt": "#2a3018", "trim": "#c9a44a",
                      "legs": "#3a3a22", "boots": "#22200f", "hood": "#3d4a1e"},
    "orc_brute": {"skin": "#7d7396", "eyes": "#ff8a3a", "cloth": "#4a4a55", "belt": "#26262e", "trim": "#d8d8de",
                  "legs": "#3a3344", "boots": "#1f1b26", "steel": "#5a5a66"},
    "orc_shaman": {"skin": "#a8443a", "eyes": "#9af0ff", "cloth": "#2d4a4a", "belt": "#7a5a34", "trim": "#9af0ff",
                   "legs": "#1f3333", "boots": "#141f1f", "hood": "#1f3a3a"},
}

PIVOTS = {"body": [0.5, 22 / 58], "head": [22 / 48, 4 / 48], "hand": [0.5, 0.5]}


def drawings():
    k = KINDS
    yield "ally_weak_body", tunic_body(k["ally_weak"], "The squire's tunic, belt buckle forward, short legs and boots.")
    yield "ally_weak_head", head_weak(k["ally_weak"])
    yield "ally_weak_hand", hand(k["ally_weak"], "The squire's bare fist: the weak ally fights with his hands.")
    yield "ally_normal_body", tunic_body(k["ally_normal"], "The knight's blue tabard with a white shield emblem.")
    yield "ally_normal_head", head_normal(k["ally_normal"])
    yield "ally_normal_hand", glove(k["ally_normal"], "The knight's steel gauntlet.")
    yield "ally_strong_body", tunic_body(k["ally_strong"], "The mage's long red robe with a gold hem.", robe=True)
    yield "ally_strong_head", head_strong(k["ally_strong"])
    yield "ally_strong_hand", hand(k["ally_strong"], "The mage's hand.")
    yield "king_body", tunic_body(k["king"], "The king's purple robe with a gold seam and ermine hem.", robe=True)
    yield "king_head", head_king(k["king"])
    yield "king_hand", hand(k["king"], "The king's hand.")
    yield "goblin_body", tunic_body(k["goblin"], "The goblin grunt's ragged leather tunic.")
    yield "goblin_head", head_goblin(k["goblin"])
    yield "goblin_hand", hand(k["goblin"], "The goblin's green claw.")
    yield "goblin_archer_body", tunic_body(k["goblin_archer"], "The goblin archer's olive jerkin.")
    yield "goblin_archer_head", head_goblin(k["goblin_archer"], hooded=True)
    yield "goblin_archer_hand", hand(k["goblin_archer"], "The goblin archer's claw.")
    yield "orc_brute_body", tunic_body(k["orc_brute"], "The orc brute's iron-grey armour, broad and heavy.", heavy=True)
    yield "orc_brute_head", head_orc(k["orc_brute"])
    yield "orc_brute_hand", hand(k["orc_brute"], "The orc brute's fist.")
    yield "orc_shaman_body", tunic_body(k["orc_shaman"], "The orc shaman's dark teal robe with glowing trim.", robe=True)
    yield "orc_shaman_head", head_orc(k["orc_shaman"], shaman=True)
    yield "orc_shaman_hand", hand(k["orc_shaman"], "The orc shaman's red hand.")


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "art",
                                                                   "fighters")
    os.makedirs(out_dir, exist_ok=True)
    for name, text in drawings():
        with open(os.path.join(out_dir, name + ".svg"), "w") as f:
            f.write(text)
        part = name.rsplit("_", 1)[1]
        with open(os.path.join(out_dir, name + ".json"), "w") as f:
            f.write(json.dumps({"pivot": [round(v, 4) for v in PIVOTS[part]], "pixelsPerUnit": 100}) + "\n")
    write_weapons(os.path.join(out_dir, "..", "weapons"), out_dir)


def write_weapons(weapon_dir, fighter_dir):
    os.makedirs(weapon_dir, exist_ok=True)
    for name, (w, h, pivot), text in weapon_drawings():
        with open(os.path.join(weapon_dir, name + ".svg"), "w") as f:
            f.write(text)
        with open(os.path.join(weapon_dir, name + ".json"), "w") as f:
            f.write(json.dumps({"pivot": [round(v, 4) for v in pivot], "pixelsPerUnit": 100}) + "\n")
    for name, pivot, text in extra_drawings():
        with open(os.path.join(fighter_dir, name + ".svg"), "w") as f:
            f.write(text)
        with open(os.path.join(fighter_dir, name + ".json"), "w") as f:
            f.write(json.dumps({"pivot": [round(v, 4) for v in pivot], "pixelsPerUnit": 100}) + "\n")


if __name__ == "__main__":
    main()
