/*
 * Measures the game's difficulty by running bots and comparing the results with fixed targets.
 * RunBalance parses the options, lists the players to try and starts one child process per player
 * and seed, a limited number at a time. Once the children have ended it reads the trace each one
 * wrote, reduces it to Figures with Measure, and hands the collected PlayerRuns to the writers of
 * the tables, the plot and the report. NAN stands for "did not happen" throughout: the statistics
 * drop it and Fixed prints it as an empty string.
 */
#include "lab/Balance.h"

#include "lab/PlotImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

// POSIX leaves it to the program to declare this; it is passed on so that the bots inherit this
// process's environment.
extern char** environ;

namespace Clutchbound::Gameplay {

namespace {

// One row of a bot's trace.
struct Sample {
    // The fields follow the column order that ReadTrace parses. Measure takes a run's totals from
    // its last row, so the counters are running totals, not amounts per row.
    float seconds = 0;
    int wave = 0, loop = 0, gameOvers = 0, coinsEarned = 0, coinsSpent = 0, upgrades = 0;
    int allies = 0, outOfMoves = 0, checkpoint = 0;
};

// A kind of player: a pace and a way of playing.
struct Player {
    // Kept as text because it also becomes part of the label, the folder name and the bot's
    // argument.
    std::string pace; // seconds between drops, "idle" or "full"
    bool careless = false;
    bool noUpgrades = false;

    // The name shown in tables and on the plot, such as "2.5 s careless" or "idle".
    std::string Label() const {
        std::string label = pace == "idle" || pace == "full" ? pace : pace + " s";
        if (careless)
            label += " careless";
        if (noUpgrades)
            label += " no upgrades";
        return label;
    }
    // The folder name for this player's traces, such as "pace_2.5_careless". Each flag adds its
    // own suffix, so the variants of one pace do not overwrite each other's files.
    std::string Key() const {
        std::string key = "pace_" + pace;
        if (careless)
            key += "_careless";
        if (noUpgrades)
            key += "_no_upgrades";
        return key;
    }
    // Compares the pace as text, and a flag left out must be false: Is("5") does not match the
    // player who never buys.
    bool Is(const char* p, bool c = false, bool n = false) const {
        return pace == p && careless == c && noUpgrades == n;
    }
};

// ok is set from the child's exit status and cleared again if its trace turns out empty. The plot
// and the figures leave out runs that are not ok.
struct Run {
    int seed = 0;
    std::vector<Sample> samples;
    bool ok = false;
};

// What one seed's run came to.
struct Figures {
    // NAN means that the event never came, which keeps such a seed out of the medians instead of
    // counting it as 0.
    float loopMinutes = NAN;         // to finish the first loop
    float firstGameOverMinute = NAN; // the first game over
    // This wave and the loop below mean something only when firstGameOverMinute is not NAN.
    int firstGameOverWave = 0;
    int firstGameOverLoop = 0;
    int gameOvers = 0, waves = 0, outOfMoves = 0, coinsEarned = 0, coinsSpent = 0, upgrades = 0;
    // Counts every rise, so a wave won again after a fall counts again, unlike waves, which is the
    // highest wave seen.
    int wavesCleared = 0;   // waves won (the wave number rose)
    int longestLossRun = 0; // game overs in a row at the same wave
    bool reachedCheckpoint = false;
    std::vector<float> allies;               // every row's allies alive
    float alliesMid = NAN, alliesLate = NAN; // mean over the middle and the last third of the run
};

// figures can be shorter than runs, because failed runs add nothing to it; an index in one is not
// an index in the other.
struct PlayerRuns {
    Player player;
    std::vector<Run> runs;
    std::vector<Figures> figures; // of the runs that finished
};

// A file that cannot be opened gives an empty list, which RunBalance reports as a run that did not
// finish.
std::vector<Sample> ReadTrace(const std::string& path) {
    std::vector<Sample> samples;
    std::ifstream file(path);
    std::string line;
    std::getline(file, line); // header
    while (std::getline(file, line)) {
        Sample s;
        // sscanf returns how many fields it converted, so a line cut off before its tenth field is
        // dropped rather than half read.
        if (std::sscanf(line.c_str(), "%f,%d,%d,%d,%d,%d,%d,%d,%d,%d", &s.seconds, &s.wave, &s.loop,
                        &s.gameOvers, &s.coinsEarned, &s.coinsSpent, &s.upgrades, &s.allies, &s.outOfMoves,
                        &s.checkpoint) == 10)
            samples.push_back(s);
    }
    return samples;
}

// The wave playing at a time: the last row at or before it.
int WaveAt(const std::vector<Sample>& samples, float seconds) {
    // Stays 0 for a time before the first row. Rows must be in time order, since the search stops
    // at the first later one: with rows at 10 s and 20 s, asking for 15 s gives the wave of the 10
    // s row.
    int wave = 0;
    for (const Sample& s : samples) {
        if (s.seconds > seconds)
            break;
        wave = s.wave;
    }
    return wave;
}

// Takes its own copy, because it removes and sorts values while callers go on using theirs.
float Median(std::vector<float> values) {
    // NAN must go before the sort: it compares false with everything, which breaks the ordering
    // std::sort requires.
    std::erase_if(values, [](float v) { return std::isnan(v); });
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // An even count averages the middle two: 1, 2, 4, 9 gives (2 + 4) / 2 = 3. An odd count takes
    // the middle one: 1, 2, 4 gives 2.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Unlike Median, this does not drop NAN; Measure passes it plain ally counts.
float Mean(const std::vector<float>& values) {
    if (values.empty())
        return NAN;
    double sum = 0;
    for (float v : values)
        sum += v;
    return static_cast<float>(sum / static_cast<double>(values.size()));
}

// NAN becomes an empty string, which leaves a blank cell in the CSV files and in the report's
// tables.
std::string Fixed(float value, int digits = 2) {
    if (std::isnan(value))
        return "";
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

// Walks the trace once, comparing each row with the one before, so the rows must be in time order.
// minutes is the planned length of the run and sets where its thirds begin, even if the trace
// stops early.
Figures Measure(const std::vector<Sample>& samples, float minutes) {
    Figures f;
    std::vector<float> mid, late;
    int lastWave = 0, lastGameOvers = 0, lossWave = -1, lossRun = 0;
    for (const Sample& s : samples) {
        // The highest wave, not the last, since the wave number can drop during a run.
        f.waves = std::max(f.waves, s.wave);
        // Loops count from 0, so the first row with loop 1 or more marks the end of the first
        // loop. The NAN test keeps that first time from being overwritten.
        if (std::isnan(f.loopMinutes) && s.loop >= 1)
            f.loopMinutes = s.seconds / 60;
        // Being past loop 0 counts as having reached the checkpoint, even if the checkpoint field
        // reads 0 in that row.
        if (s.checkpoint > 0 || s.loop > 0)
            f.reachedCheckpoint = true;
        // lastWave is 0 on the first row, so the starting wave is not counted as won. A jump from
        // 4 to 6 between two rows adds 2.
        if (lastWave > 0 && s.wave > lastWave)
            f.wavesCleared += s.wave - lastWave;
        // The trace has no game over event; a rise of the counter since the previous row shows
        // one.
        if (s.gameOvers > lastGameOvers) {
            if (std::isnan(f.firstGameOverMinute)) {
                f.firstGameOverMinute = s.seconds / 60;
                f.firstGameOverWave = s.wave;
                f.firstGameOverLoop = s.loop;
            }
            // Game overs at waves 7, 7 and 7 give runs of 1, 2 and 3; one at wave 5 after that
            // starts again at 1.
            lossRun = s.wave == lossWave ? lossRun + 1 : 1;
            lossWave = s.wave;
            f.longestLossRun = std::max(f.longestLossRun, lossRun);
        } else if (s.wave > lossWave && lossWave >= 0) {
            // Only a wave above the lost one ends the run of losses; being sent back to an earlier
            // wave keeps it open. -1 means that no run is open.
            lossRun = 0; // past the wall
            lossWave = -1;
        }
        // Must come after the comparisons above, which need the previous row's values.
        lastWave = s.wave;
        lastGameOvers = s.gameOvers;
        f.allies.push_back(static_cast<float>(s.allies));
        const float minute = s.seconds / 60;
        // In a 20 minute run the middle third goes from 6:40 to 13:20 and the last starts there.
        // The first third is left out of both means.
        if (minute >= minutes / 3 && minute < minutes * 2 / 3)
            mid.push_back(static_cast<float>(s.allies));
        else if (minute >= minutes * 2 / 3)
            late.push_back(static_cast<float>(s.allies));
    }
    // The counters run through the whole trace, so its last row holds the totals; an empty trace
    // leaves them at 0.
    if (!samples.empty()) {
        const Sample& last = samples.back();
        f.gameOvers = last.gameOvers;
        f.outOfMoves = last.outOfMoves;
        f.coinsEarned = last.coinsEarned;
        f.coinsSpent = last.coinsSpent;
        f.upgrades = last.upgrades;
    }
    // Mean gives NAN for a third without rows, and LevelsOff then has no value from this seed.
    f.alliesMid = Mean(mid);
    f.alliesLate = Mean(late);
    return f;
}

// One colour per seed, apart in hue and in grey.
Rgb SeedColour(int i) {
    static const Rgb palette[] = {{31, 119, 180}, {214, 39, 40},  {44, 160, 44}, {148, 103, 189},
                                  {255, 127, 14}, {23, 190, 207}, {140, 86, 75}, {227, 119, 194},
                                  {188, 189, 34}, {80, 80, 80}};
    // The colours repeat after ten, so the eleventh seed looks like the first. The index must not
    // be negative.
    return palette[i % 10];
}

const Rgb kInk{40, 40, 40}, kBand{222, 226, 232}, kGrid{236, 236, 236};

// One player's panel: wave over minutes of play, a step line per seed over
// the band from the lowest to the highest seed, the median in black.
void Panel(PlotImage& image, int x0, int y0, int width, int height, const PlayerRuns& player, float minutes,
           int maxWave) {
    // The margins leave room for the title above, the wave numbers at the left and the minutes
    // below.
    const int left = x0 + 90, right = x0 + width - 30, top = y0 + 70, bottom = y0 + height - 80;
    // For a panel at 0 that is 1100 wide, left is 90 and right is 1070, so 600 s of a 20 minute
    // run falls at 90 + 980 x 600 / 1200 = 580.
    auto X = [&](float seconds) { return left + (right - left) * seconds / (minutes * 60); };
    // Pixel rows grow downwards, so higher waves get smaller values. maxWave must be above 0,
    // which Plot ensures by rounding it up to at least 5.
    auto Y = [&](float wave) { return bottom - (bottom - top) * wave / static_cast<float>(maxWave); };
    image.Text(x0 + 90, y0 + 16, player.player.Label(), {0, 0, 0}, 5);
    const float step = 5;
    std::vector<float> median;
    // Samples every run at the same times, 5 s apart, since the rows of different seeds need not
    // line up. The band is drawn first so that the grid and the curves lie over it.
    for (float t = 0; t <= minutes * 60; t += step) {
        std::vector<float> waves;
        for (const Run& run : player.runs)
            if (run.ok)
                waves.push_back(static_cast<float>(WaveAt(run.samples, t)));
        // Whether this is empty depends on the runs alone, not on t: either every step is skipped
        // or none is. That lets the median line below take entry i as time i x step.
        if (waves.empty())
            continue;
        const auto [low, high] = std::minmax_element(waves.begin(), waves.end());
        // The highest wave gives the top edge, because Y turns the axis over.
        image.FillRect(static_cast<int>(X(t)), static_cast<int>(Y(*high)), static_cast<int>(X(t + step)),
                       static_cast<int>(Y(*low)), kBand);
        median.push_back(Median(waves));
    }
    // There is a grid line every minute but a number only at these steps: every 5 minutes for a 20
    // minute run, every 10 for an hour, every minute up to 10.
    const int minuteStep = minutes > 30 ? 10 : minutes > 10 ? 5 : 1;
    for (int m = 0; m <= static_cast<int>(minutes); ++m) {
        const float x = X(m * 60.0f);
        image.Line(x, static_cast<float>(top), x, static_cast<float>(bottom), kGrid);
        if (m % minuteStep == 0)
            image.Text(static_cast<int>(x) - 6, bottom + 10, std::to_string(m), {60, 60, 60});
    }
    // Up to 40 waves the lines are 5 apart, above that 10.
    const int waveStep = maxWave > 40 ? 10 : 5;
    for (int w = 0; w <= maxWave; w += waveStep) {
        const float y = Y(static_cast<float>(w));
        image.Line(static_cast<float>(left), y, static_cast<float>(right), y, kGrid);
        image.Text(left - 45, static_cast<int>(y) - 7, std::to_string(w), {60, 60, 60});
    }
    // Drawn after the grid so that the axes cover its first lines.
    image.Line(static_cast<float>(left), static_cast<float>(bottom), static_cast<float>(right),
               static_cast<float>(bottom), kInk, 2);
    image.Line(static_cast<float>(left), static_cast<float>(top), static_cast<float>(left),
               static_cast<float>(bottom), kInk, 2);
    // The axes' titles.
    image.Text((left + right) / 2 - 90, bottom + 40, "minutes of play", kInk);
    image.Text(left - 80, top - 28, "wave", kInk);
    for (std::size_t i = 0; i < player.runs.size(); ++i) {
        const Run& run = player.runs[i];
        if (!run.ok)
            continue;
        // Each curve starts at wave 0 and time 0, whatever the first row says.
        float lastX = X(0), lastY = Y(0);
        for (const Sample& s : run.samples) {
            const float x = X(s.seconds), y = Y(static_cast<float>(s.wave));
            // Two strokes per row: across at the old wave up to the new time, then straight to the
            // new wave. A single stroke would slope and suggest waves in between.
            image.Line(lastX, lastY, x, lastY, SeedColour(static_cast<int>(i)), 2);
            image.Line(x, lastY, x, y, SeedColour(static_cast<int>(i)), 2);
            lastX = x;
            lastY = y;
        }
        // Carries the last wave on to the right edge, as rows can stop short of the full time.
        image.Line(lastX, lastY, X(minutes * 60), lastY, SeedColour(static_cast<int>(i)), 2);
    }
    // Comes after the seeds so that it stays visible on top of them. It starts at 1 because each
    // stroke joins an entry to the one before.
    for (std::size_t i = 1; i < median.size(); ++i)
        image.Line(X((i - 1) * step), Y(median[i - 1]), X(i * step), Y(median[i]), {0, 0, 0}, 4);
    // The legend, at the top left, where the waves have not climbed yet
    // (the curves rise to the right): each seed, the median and the range.
    int lx = left + 20, ly = top + 8;
    // The height allows 20 pixels for each seed and for the two extra rows, the median and the
    // range. The white fill hides any curve that passes behind it.
    image.FillRect(lx - 10, ly - 8, lx + 200, ly + 20 * static_cast<int>(player.runs.size() + 2) + 2,
                   {255, 255, 255});
    // Failed seeds are listed too, so that the colours still match the index used for the curves.
    for (std::size_t i = 0; i < player.runs.size(); ++i, ly += 20) {
        image.FillRect(lx, ly + 5, lx + 30, ly + 8, SeedColour(static_cast<int>(i)));
        image.Text(lx + 40, ly, "seed " + std::to_string(player.runs[i].seed), kInk);
    }
    image.FillRect(lx, ly + 4, lx + 30, ly + 9, {0, 0, 0});
    image.Text(lx + 40, ly, "median", kInk);
    ly += 20;
    image.FillRect(lx, ly, lx + 30, ly + 13, kBand);
    image.Text(lx + 40, ly, "range", kInk);
}

// Lays the panels out in one or two columns, filling each row from the left, and gives all of them
// the same wave scale so that players can be compared by eye.
void Plot(const std::vector<PlayerRuns>& players, float minutes, const std::string& path) {
    const int panelWidth = 1100, panelHeight = 620, columns = players.size() > 1 ? 2 : 1;
    // Division rounded up: three players in two columns give (3 + 1) / 2 = 2 rows.
    const int rows = static_cast<int>((players.size() + columns - 1) / columns);
    PlotImage image(panelWidth * columns, panelHeight * std::max(rows, 1), {255, 255, 255});
    // Starting at 1 keeps the scale above 0 even when there are no samples at all.
    int maxWave = 1;
    for (const PlayerRuns& p : players)
        for (const Run& run : p.runs)
            for (const Sample& s : run.samples)
                maxWave = std::max(maxWave, s.wave);
    // Rounds up to a multiple of 5: 12 becomes 16 / 5 x 5 = 15, and 15 stays 15.
    maxWave = (maxWave + 4) / 5 * 5;
    for (std::size_t i = 0; i < players.size(); ++i)
        Panel(image, static_cast<int>(i % columns) * panelWidth, static_cast<int>(i / columns) * panelHeight,
              panelWidth, panelHeight, players[i], minutes, maxWave);
    // A failed save is reported but does not change the program's exit code.
    std::string error;
    if (!image.SavePng(path, error))
        std::fprintf(stderr, "balance: %s\n", error.c_str());
}

// The median, lowest and highest of one figure over the seeds.
struct Spread {
    // All three stay NAN when no seed has a value.
    float median = NAN, low = NAN, high = NAN;
};
// Leaves out the seeds where of gives NAN: loop times of 9, NAN and 12 give a median of 10.5, a
// low of 9 and a high of 12.
Spread SpreadOf(const std::vector<Figures>& figures, const std::function<float(const Figures&)>& of) {
    std::vector<float> values;
    for (const Figures& f : figures)
        if (float v = of(f); !std::isnan(v))
            values.push_back(v);
    if (values.empty())
        return {};
    // low and high point into values, which stays untouched because Median works on a copy.
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return {Median(values), *low, *high};
}

int CountOf(const std::vector<Figures>& figures, const std::function<bool(const Figures&)>& holds) {
    return static_cast<int>(std::count_if(figures.begin(), figures.end(), holds));
}

// Pools the rows of all the seeds rather than taking a median of medians, so a trace with more
// rows weighs more.
float AlliesMedian(const std::vector<Figures>& figures) {
    std::vector<float> all;
    for (const Figures& f : figures)
        all.insert(all.end(), f.allies.begin(), f.allies.end());
    return Median(all);
}
float AlliesMax(const std::vector<Figures>& figures) {
    float most = NAN;
    // The NAN test is needed for the first value: std::max(NAN, a) returns its first argument, so
    // the result would stay NAN for good.
    for (const Figures& f : figures)
        for (float a : f.allies)
            most = std::isnan(most) ? a : std::max(most, a);
    return most;
}
// NAN for a run that won no wave, which avoids a division by zero and keeps that seed out of the
// spread.
float UpgradesPerWave(const Figures& f) {
    return f.wavesCleared > 0 ? static_cast<float>(f.upgrades) / static_cast<float>(f.wavesCleared) : NAN;
}
// The army levels off: over the seeds, the count in the last third of the
// run is at most a quarter (and 5 allies) above that in the middle third.
bool LevelsOff(const std::vector<Figures>& figures, float& mid, float& late) {
    // A middle of 20 allows up to 20 x 1.25 + 5 = 30 at the end. If either third has no rows the
    // answer is false. mid and late also go back to the caller, which prints them.
    mid = SpreadOf(figures, [](const Figures& f) { return f.alliesMid; }).median;
    late = SpreadOf(figures, [](const Figures& f) { return f.alliesLate; }).median;
    return !std::isnan(mid) && !std::isnan(late) && late <= mid * 1.25f + 5;
}

// Writes one row per player: the spread of nine figures over the finished seeds, then three values
// that have no spread.
void WriteSummary(const std::vector<PlayerRuns>& players, const std::string& path) {
    std::ofstream summary(path);
    summary << "player,seeds";
    // These names must stay in the same order as the functions in figures below; nothing else ties
    // a column to its heading.
    for (const char* name : {"minutes_to_finish_loop_1", "first_game_over_minute", "game_overs", "waves",
                             "out_of_moves", "coins_earned", "coins_spent", "upgrades", "upgrades_per_wave"})
        summary << ',' << name << "_median," << name << "_min," << name << "_max";
    summary << ",loop_1_finished,allies_alive_median,allies_alive_max\n";
    for (const PlayerRuns& p : players) {
        const auto& f = p.figures;
        // The number of seeds that finished, which may be less than the number asked for.
        summary << p.player.Label() << ',' << f.size();
        const std::function<float(const Figures&)> figures[] = {
            [](const Figures& x) { return x.loopMinutes; },
            [](const Figures& x) { return x.firstGameOverMinute; },
            [](const Figures& x) { return static_cast<float>(x.gameOvers); },
            [](const Figures& x) { return static_cast<float>(x.waves); },
            [](const Figures& x) { return static_cast<float>(x.outOfMoves); },
            [](const Figures& x) { return static_cast<float>(x.coinsEarned); },
            [](const Figures& x) { return static_cast<float>(x.coinsSpent); },
            [](const Figures& x) { return static_cast<float>(x.upgrades); },
            UpgradesPerWave};
        for (const auto& of : figures) {
            const Spread s = SpreadOf(f, of);
            summary << ',' << Fixed(s.median) << ',' << Fixed(s.low) << ',' << Fixed(s.high);
        }
        // Says how many seeds the loop time above rests on, since its median leaves out the seeds
        // that never finished the loop.
        summary << ',' << CountOf(f, [](const Figures& x) { return !std::isnan(x.loopMinutes); }) << ','
                << Fixed(AlliesMedian(f), 1) << ',' << Fixed(AlliesMax(f), 0) << '\n';
    }
}

// curve.md: each target of the designed curve beside what was measured.
struct Check {
    // One row of the report; measured is text for the reader, and pass is worked out separately
    // from the numbers.
    std::string player, target, measured;
    bool pass = false;
};

// Builds the checks player by player. A player who was not run, or of whom no seed finished, adds
// no checks at all, so the number of targets varies with the paces asked for.
std::vector<Check> Checks(const std::vector<PlayerRuns>& players, float minutes) {
    std::vector<Check> checks;
    // Wants at least one finished seed, so the totals and divisions below never meet an empty
    // list. The pointer leads into players and must not outlive it.
    auto find = [&](const char* pace, bool careless = false, bool noUpgrades = false) -> const PlayerRuns* {
        for (const PlayerRuns& p : players)
            if (p.player.Is(pace, careless, noUpgrades) && !p.figures.empty())
                return &p;
        return nullptr;
    };
    auto of = [](int count, std::size_t total) {
        return std::to_string(count) + " of " + std::to_string(total) + " seeds";
    };
    // At least share of the seeds (7 of 10 is 0.7).
    auto atLeast = [](int count, std::size_t total, float share) {
        // The small allowance absorbs float rounding, so that exactly 7 of 10 passes at 0.7. With
        // 3 seeds the share is 2.1, so all 3 are needed.
        return static_cast<float>(count) >= share * static_cast<float>(total) - 1e-4f;
    };
    const std::string run = Fixed(minutes, 0) + " min";
    if (const PlayerRuns* p = find("idle")) {
        const int early = CountOf(p->figures, [](const Figures& f) {
            return !std::isnan(f.firstGameOverMinute) && f.firstGameOverLoop == 0 && f.firstGameOverWave <= 3;
        });
        // Seeds that never fell give NAN; their firstGameOverWave of 0 would otherwise show up as
        // the lowest wave.
        const Spread wave = SpreadOf(p->figures, [](const Figures& f) {
            return std::isnan(f.firstGameOverMinute) ? NAN : static_cast<float>(f.firstGameOverWave);
        });
        // Every finished seed has to fall early; one that survives misses the target.
        checks.push_back({"idle", "game over within the first 3 waves",
                          of(early, p->figures.size()) + " (first fall at wave " + Fixed(wave.low, 0) +
                              " to " + Fixed(wave.high, 0) + ")",
                          early == static_cast<int>(p->figures.size())});
    }
    if (const PlayerRuns* p = find("8")) {
        const int reached = CountOf(p->figures, [](const Figures& f) { return f.reachedCheckpoint; });
        checks.push_back({"slow, 8 s", "reaches the first checkpoint", of(reached, p->figures.size()),
                          reached == static_cast<int>(p->figures.size())});
        // The target is judged by the worst seed, not by the median that is printed first.
        const Spread overs =
            SpreadOf(p->figures, [](const Figures& f) { return static_cast<float>(f.gameOvers); });
        checks.push_back(
            {"slow, 8 s", "at most 10 game overs in " + run,
             "median " + Fixed(overs.median, 1) + ", " + Fixed(overs.low, 0) + " to " + Fixed(overs.high, 0),
             overs.high <= 10});
        const Spread wall =
            SpreadOf(p->figures, [](const Figures& f) { return static_cast<float>(f.longestLossRun); });
        checks.push_back({"slow, 8 s", "never loses the same wave more than 3 times running",
                          "longest run " + Fixed(wall.high, 0), !(wall.high > 3)});
    }
    // Looked up outside the if because the check of the player without upgrades compares against
    // it further down.
    const PlayerRuns* relaxed = find("5");
    if (relaxed) {
        const auto& f = relaxed->figures;
        const int fell = CountOf(f, [](const Figures& x) {
            return !std::isnan(x.firstGameOverMinute) && x.firstGameOverLoop == 0;
        });
        checks.push_back({"relaxed, 5 s", "a first game over within loop 1 in at least 7 of 10 seeds",
                          of(fell, f.size()), atLeast(fell, f.size(), 0.7f)});
        // loopMinutes is set only if the loop ended during the run, so having a value already
        // means "within the time".
        const int cleared = CountOf(f, [](const Figures& x) { return !std::isnan(x.loopMinutes); });
        checks.push_back({"relaxed, 5 s", "loop 1 cleared within " + run + " in at least 7 of 10 seeds",
                          of(cleared, f.size()), atLeast(cleared, f.size(), 0.7f)});
    }
    const PlayerRuns* focused = find("2.5");
    if (focused) {
        const auto& f = focused->figures;
        const Spread loop = SpreadOf(f, [](const Figures& x) { return x.loopMinutes; });
        const int cleared = CountOf(f, [](const Figures& x) { return !std::isnan(x.loopMinutes); });
        // The median covers only the seeds that cleared the loop, which is why their number is
        // printed beside it. If none did, it is NAN, both comparisons are false and the target is
        // missed.
        checks.push_back({"focused, 2.5 s", "loop 1 cleared in 8 to 15 min (the median)",
                          "median " + Fixed(loop.median, 1) + " min, " + Fixed(loop.low, 1) + " to " +
                              Fixed(loop.high, 1) + "; " + of(cleared, f.size()) + " cleared it",
                          loop.median >= 8 && loop.median <= 15});
        const int fell = CountOf(f, [](const Figures& x) { return x.gameOvers > 0; });
        checks.push_back({"focused, 2.5 s", "a game over within " + run + " in at least 5 of 10 seeds",
                          of(fell, f.size()), atLeast(fell, f.size(), 0.5f)});
        const float median = AlliesMedian(f), most = AlliesMax(f);
        // The first limit is on the pooled median, the second on the largest count in any row of
        // any seed.
        checks.push_back({"focused, 2.5 s", "allies alive: median at most 40, never more than 80",
                          "median " + Fixed(median, 1) + ", most " + Fixed(most, 0),
                          median <= 40 && most <= 80});
        const Spread perWave = SpreadOf(f, UpgradesPerWave);
        checks.push_back({"focused, 2.5 s", "upgrades stay a choice: one or two a wave (0.5 to 2.5)",
                          "median " + Fixed(perWave.median) + " a wave won, " + Fixed(perWave.low) + " to " +
                              Fixed(perWave.high),
                          perWave.median >= 0.5f && perWave.median <= 2.5f});
        // Game time summed over the seeds: ten seeds of 20 minutes make 3.33 hours, so 3 times out
        // of moves is 0.9 an hour and passes, while 4 is 1.2 and misses.
        float hours = 0;
        int outs = 0;
        for (const Figures& x : f) {
            hours += minutes / 60;
            outs += x.outOfMoves;
        }
        checks.push_back({"focused, 2.5 s", "the smart bot runs out of moves at most once an hour",
                          Fixed(outs / hours) + " an hour (" + std::to_string(outs) + " in all)",
                          outs / hours <= 1});
    }
    // find is called without flags, so the careless player and the one who never buys are not
    // judged here.
    for (const char* pace : {"8", "5", "2.5"})
        if (const PlayerRuns* p = find(pace)) {
            float mid = NAN, late = NAN;
            const bool flat = LevelsOff(p->figures, mid, late);
            checks.push_back({p->player.Label(),
                              "the army levels off (last third at most 1.25 x the middle + 5)",
                              "middle third " + Fixed(mid, 1) + ", last third " + Fixed(late, 1), flat});
        }
    if (const PlayerRuns* p = find("2.5", true)) {
        const int out = CountOf(p->figures, [](const Figures& f) { return f.outOfMoves > 0; });
        checks.push_back({"careless, 2.5 s", "runs out of moves at least once in at least 5 of 10 seeds",
                          of(out, p->figures.size()), atLeast(out, p->figures.size(), 0.5f)});
    }
    // Needs both players, since the result is a ratio between them.
    if (const PlayerRuns* p = find("5", false, true); p && relaxed) {
        const float mine =
            SpreadOf(p->figures, [](const Figures& f) { return static_cast<float>(f.waves); }).median;
        const float theirs =
            SpreadOf(relaxed->figures, [](const Figures& f) { return static_cast<float>(f.waves); }).median;
        // Median waves of 12 against 20 are 60 % and pass. The percentage is left blank if the
        // other median is 0.
        checks.push_back({"no upgrades, 5 s",
                          "reaches at most 70 % of the waves of the relaxed bot that buys",
                          Fixed(mine, 1) + " against " + Fixed(theirs, 1) + " waves (" +
                              Fixed(theirs > 0 ? 100 * mine / theirs : NAN, 0) + " %)",
                          mine <= 0.7f * theirs});
    }
    if (const PlayerRuns* p = find("full")) {
        const int fell = CountOf(p->figures, [](const Figures& f) { return f.gameOvers > 0; });
        // Printed for information; only the number of seeds that fell decides the result.
        const float most = AlliesMax(p->figures);
        checks.push_back({"full speed", "never loses",
                          of(fell, p->figures.size()) + " lost (allies alive at most " + Fixed(most, 0) + ")",
                          fell == 0});
    }
    return checks;
}

// Writes the Markdown report: how it was measured, the table of targets, then a table of medians
// with one row per player.
void WriteCurve(const std::vector<PlayerRuns>& players, const std::vector<Check>& checks, int seeds,
                float minutes, const std::string& path) {
    std::ofstream md(path);
    md << "# The difficulty curve, measured\n\n"
       << "The bot enters the game as a player does (loading screen, home, Play; after a game over the\n"
       << "reload that \"Play again\" runs) and plays " << seeds << " seeds x " << Fixed(minutes, 0)
       << " minutes of game time\n"
       << "for each player below. Figures over the seeds; `summary.csv` has the median and range of each,\n"
       << "`balance.png` the wave over time.\n\n";
    int passed = 0;
    md << "| player | target | measured | |\n|---|---|---|---|\n";
    for (const Check& c : checks) {
        md << "| " << c.player << " | " << c.target << " | " << c.measured << " | "
           << (c.pass ? "pass" : "MISS") << " |\n";
        // pass counts as 1 or 0.
        passed += c.pass;
    }
    md << "\n" << passed << " of " << checks.size() << " targets met.\n\n";
    md << "| player | loop 1 (min, median) | game overs (median) | waves (median) | allies alive (median, "
          "max) "
          "| out of moves | coins earned | upgrades |\n|---|---|---|---|---|---|---|---|\n";
    for (const PlayerRuns& p : players) {
        const auto& f = p.figures;
        // Shortens the cells below to the median of one figure; a figure that no seed has leaves
        // its cell blank.
        auto med = [&](const std::function<float(const Figures&)>& of, int digits = 0) {
            return Fixed(SpreadOf(f, of).median, digits);
        };
        md << "| " << p.player.Label() << " | " << med([](const Figures& x) { return x.loopMinutes; }, 1)
           << " | " << med([](const Figures& x) { return static_cast<float>(x.gameOvers); }, 1) << " | "
           << med([](const Figures& x) { return static_cast<float>(x.waves); }, 1) << " | "
           << Fixed(AlliesMedian(f), 0) << ", " << Fixed(AlliesMax(f), 0) << " | "
           << med([](const Figures& x) { return static_cast<float>(x.outOfMoves); }, 1) << " | "
           << med([](const Figures& x) { return static_cast<float>(x.coinsEarned); }) << " | "
           << med([](const Figures& x) { return static_cast<float>(x.upgrades); }) << " |\n";
    }
}

// Adds each item to paces as it is read, so after a false result the list may hold the items
// before the bad one. An empty list also gives false.
bool ParsePaces(const std::string& list, std::vector<std::string>& paces) {
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) {
        if (item == "idle" || item == "full") {
            paces.push_back(item);
            continue;
        }
        char* end = nullptr;
        const float seconds = std::strtof(item.c_str(), &end);
        // end must stand at the end of the text, which turns away "5s". The negated comparison
        // rejects NAN as well as negative numbers, and isfinite rejects "inf". An empty item, as
        // in "2.5,,5", is refused too.
        if (item.empty() || *end != '\0' || !(seconds >= 0) || !std::isfinite(seconds))
            return false;
        paces.push_back(item);
    }
    return !paces.empty();
}

} // namespace

// Returns 0 when every run finished, 1 when the folders could not be made or a run failed, and 2
// for wrong arguments. Missed targets do not change the result.
int RunBalance(const std::string& program, std::vector<std::string> args) {
    int seeds = 10, jobs = 4;
    float minutes = 20;
    bool careless = false, noUpgrades = false;
    std::vector<std::string> paces;
    std::string out;
    const char* usage =
        "usage: clutchbound balance --seeds N --minutes M --out DIR [--paces LIST] [--careless]\n"
        "                           [--no-upgrades] [--jobs J]\n";
    // Looked for before anything is parsed, so help is shown even beside a wrong option.
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            std::printf("%sRuns the bot over N seeds (10) of M minutes (20) of game time, J at a time (4),\n"
                        "entering the game through the home screen as a player does. LIST: seconds between\n"
                        "drops, idle (no drop after the first-play lesson) and full (as fast as the board\n"
                        "settles), comma-separated (2.5 unless given; --bot-pace S is --paces S). Without\n"
                        "--careless or --no-upgrades, 2.5 brings the careless player along and 5 the one\n"
                        "who never buys; with one, every pace is played that way. Writes balance.csv,\n"
                        "seeds.csv, summary.csv, balance.png and curve.md into DIR.\n",
                        usage);
            return 0;
        }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that needs a value but comes last matches no branch and ends at the usage
        // text.
        const bool hasValue = i + 1 < args.size();
        if (a == "--seeds" && hasValue)
            seeds = std::atoi(args[++i].c_str());
        else if (a == "--minutes" && hasValue)
            minutes = std::strtof(args[++i].c_str(), nullptr);
        else if ((a == "--paces" || a == "--bot-pace") && hasValue) {
            if (!ParsePaces(args[++i], paces)) {
                std::fprintf(stderr,
                             "balance: %s takes seconds of 0 or more, idle or full, comma-separated\n",
                             a.c_str());
                return 2;
            }
        } else if (a == "--careless")
            careless = true;
        else if (a == "--no-upgrades")
            noUpgrades = true;
        else if (a == "--jobs" && hasValue)
            jobs = std::atoi(args[++i].c_str());
        else if (a == "--out" && hasValue)
            out = args[++i];
        else {
            std::fprintf(stderr, "%s", usage);
            return 2;
        }
    }
    // atoi and strtof give 0 for text that is not a number, so that is caught here as well. The
    // negated test on minutes also refuses NAN.
    if (seeds <= 0 || !(minutes > 0) || jobs <= 0 || out.empty()) {
        std::fprintf(stderr,
                     "balance: --seeds, --minutes and --jobs need positive numbers, --out a folder\n");
        return 2;
    }
    if (paces.empty())
        paces.push_back("2.5");
    std::vector<PlayerRuns> players;
    for (const std::string& pace : paces) {
        players.push_back({{pace, careless, noUpgrades}, {}, {}});
        // Without flags, two paces bring a companion: the default 2.5 yields "2.5 s" and "2.5 s
        // careless", and 5 adds the one who never buys.
        if (!careless && !noUpgrades) {
            // Compared as a number, so "2.50" counts as well. Both 2.5 and 5 are exact in binary,
            // which makes == reliable here.
            const float seconds = std::strtof(pace.c_str(), nullptr);
            if (pace != "idle" && pace != "full" && seconds == 2.5f)
                players.push_back({{pace, true, false}, {}, {}});
            if (pace != "idle" && pace != "full" && seconds == 5.0f)
                players.push_back({{pace, false, true}, {}, {}});
        }
    }
    std::error_code ec;
    // The folders must exist before the bots start, since each is told to write its trace into
    // one. Folders that already exist are no error.
    for (const PlayerRuns& p : players)
        std::filesystem::create_directories(out + "/" + p.player.Key(), ec);
    if (ec) {
        std::fprintf(stderr, "balance: cannot make %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }

    // One bot process per player and seed, a few at a time: each plays in
    // an engine and a data folder of its own.
    auto tracePath = [&](const PlayerRuns& p, int seed) {
        // Used both for the bot's argument and for reading the trace back, so the two cannot
        // differ.
        return out + "/" + p.player.Key() + "/seed_" + std::to_string(seed) + ".csv";
    };
    // Points at elements of the runs vectors, so players and runs must not grow while a child is
    // running. players is complete by now, and each runs is resized once before its first child
    // starts.
    std::vector<std::pair<pid_t, Run*>> running;
    auto waitOne = [&] {
        int status = 0;
        // -1 waits for whichever child ends first, so a slow bot does not hold up the others.
        const pid_t done = waitpid(-1, &status, 0);
        for (auto it = running.begin(); it != running.end(); ++it)
            if (it->first == done) {
                // A child that was killed by a signal fails the first test, so it is not ok.
                it->second->ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
                running.erase(it);
                break;
            }
    };
    for (PlayerRuns& p : players) {
        p.runs.resize(static_cast<std::size_t>(seeds));
        for (int i = 0; i < seeds; ++i) {
            // With 4 jobs, the fifth bot starts only after one of the first four has ended.
            while (static_cast<int>(running.size()) >= jobs)
                waitOne();
            Run& run = p.runs[static_cast<std::size_t>(i)];
            // Seeds count from 1 and are the same for every player, so players can be compared
            // seed by seed.
            run.seed = i + 1;
            // The bot takes seconds, so 20 minutes become "1200.0", and "full" is passed as a pace
            // of 0.
            std::vector<std::string> childArgs = {program,
                                                  "--bot",
                                                  "--quiet",
                                                  "--seconds",
                                                  Fixed(minutes * 60, 1),
                                                  "--seed",
                                                  std::to_string(run.seed),
                                                  "--bot-pace",
                                                  p.player.pace == "full" ? "0" : p.player.pace,
                                                  "--trace",
                                                  tracePath(p, run.seed)};
            if (p.player.careless)
                childArgs.push_back("--bot-careless");
            if (p.player.noUpgrades)
                childArgs.push_back("--bot-no-upgrades");
            // These pointers lead into the strings of childArgs, so they are taken after the last
            // push_back, which could move the strings.
            std::vector<char*> argv;
            for (std::string& arg : childArgs)
                argv.push_back(arg.data());
            // posix_spawn finds the end of the arguments by this null pointer.
            argv.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            // Descriptor 1 is standard output: the bots' output is dropped, while their errors
            // still reach the terminal.
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            pid_t pid = 0;
            // posix_spawn takes the path as it is and does not search PATH. It returns an error
            // number rather than setting errno, so 0 means that it worked.
            const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy(&actions);
            if (failed) {
                std::fprintf(stderr, "balance: cannot start %s\n", program.c_str());
                // The run keeps ok at false and is counted as unfinished further down, while the
                // other seeds go on.
                continue;
            }
            running.push_back({pid, &run});
        }
    }
    // The traces are read only after the last child has ended, when they are fully written.
    while (!running.empty())
        waitOne();

    std::ofstream all(out + "/balance.csv");
    all << "player,seed,seconds,wave,loop,game_overs,coins_earned,coins_spent,upgrades,allies,out_of_moves,"
           "checkpoint\n";
    std::ofstream perSeed(out + "/seeds.csv");
    perSeed << "player,seed,minutes_to_finish_loop_1,first_game_over_minute,first_game_over_wave,game_overs,"
               "waves_reached,waves_won,longest_loss_run,allies_alive_median,allies_alive_max,out_of_moves,"
               "coins_earned,coins_spent,upgrades\n";
    int finished = 0, expected = 0;
    for (PlayerRuns& p : players)
        for (Run& run : p.runs) {
            ++expected;
            run.samples = ReadTrace(tracePath(p, run.seed));
            // Both tests are needed: the exit status rules out a crashed bot that left a partial
            // trace, and the second rules out one that ended well but wrote no rows.
            if (!run.ok || run.samples.empty()) {
                std::fprintf(stderr, "balance: %s, seed %d did not finish\n", p.player.Label().c_str(),
                             run.seed);
                // Tells the plot to leave this seed out as well.
                run.ok = false;
                continue;
            }
            ++finished;
            for (const Sample& s : run.samples)
                all << p.player.Label() << ',' << run.seed << ',' << Fixed(s.seconds) << ',' << s.wave << ','
                    << s.loop << ',' << s.gameOvers << ',' << s.coinsEarned << ',' << s.coinsSpent << ','
                    << s.upgrades << ',' << s.allies << ',' << s.outOfMoves << ',' << s.checkpoint << '\n';
            Figures f = Measure(run.samples, minutes);
            // The columns must keep the order of the header above. Times that never came are left
            // as blank cells.
            perSeed << p.player.Label() << ',' << run.seed << ',' << Fixed(f.loopMinutes) << ','
                    << Fixed(f.firstGameOverMinute) << ',' << f.firstGameOverWave << ',' << f.gameOvers << ','
                    << f.waves << ',' << f.wavesCleared << ',' << f.longestLossRun << ','
                    << Fixed(Median(f.allies), 1) << ','
                    << Fixed(f.allies.empty() ? NAN : *std::max_element(f.allies.begin(), f.allies.end()), 0)
                    << ',' << f.outOfMoves << ',' << f.coinsEarned << ',' << f.coinsSpent << ',' << f.upgrades
                    << '\n';
            // Moved last, since the row above still reads f.allies.
            p.figures.push_back(std::move(f));
        }
    WriteSummary(players, out + "/summary.csv");
    Plot(players, minutes, out + "/balance.png");
    // Worked out once and used twice, for the report file and for the lines on the terminal.
    const std::vector<Check> checks = Checks(players, minutes);
    WriteCurve(players, checks, seeds, minutes, out + "/curve.md");

    std::printf("balance: %d runs of %.1f minutes\n", finished, minutes);
    for (const PlayerRuns& p : players) {
        const Spread loop = SpreadOf(p.figures, [](const Figures& x) { return x.loopMinutes; });
        const Spread overs =
            SpreadOf(p.figures, [](const Figures& x) { return static_cast<float>(x.gameOvers); });
        std::printf(
            "  %-22s loop 1 in %s min (median), game overs %s (median), allies alive %s (median), %s at "
            "most\n",
            p.player.Label().c_str(), Fixed(loop.median, 1).c_str(), Fixed(overs.median, 1).c_str(),
            Fixed(AlliesMedian(p.figures), 0).c_str(), Fixed(AlliesMax(p.figures), 0).c_str());
    }
    for (const Check& c : checks)
        std::printf("  %s %s: %s: %s\n", c.pass ? "pass" : "MISS", c.player.c_str(), c.target.c_str(),
                    c.measured.c_str());
    std::printf("  %s/summary.csv, %s/seeds.csv, %s/balance.csv, %s/balance.png, %s/curve.md\n", out.c_str(),
                out.c_str(), out.c_str(), out.c_str(), out.c_str());
    // Any unfinished run makes the exit code 1, although the files are still written from the runs
    // that did finish.
    return finished == expected ? 0 : 1;
}

} // namespace Clutchbound::Gameplay
