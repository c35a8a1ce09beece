#pragma once
// The save file's bytes: the player's record as .NET's binary serializer
// (MS-NRBF) lays it out, so that files move between our build and a .NET one.
//
// Save writes exactly this record sequence:
//   SerializationHeader (root 1, header -1, version 1.0)
//   BinaryLibrary 2 "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"
//   ClassWithMembersAndTypes 1 "Brindlecap.BCLocalDataManager.UserData", six members
//     <Version> Int32, <IsFirstPlay> Boolean, <LoopCount> <CheckPointIndex> <Coins> Int32,
//     <UpgradeData> class "Clutchbound.General.Data.Save.UpgradeData" of library 2;
//     values, the last a MemberReference 3 (or ObjectNull)
//   ClassWithMembersAndTypes 3 "Clutchbound.General.Data.Save.UpgradeData", five Int32 members
//   MessageEnd
//
// Restore is the game's one parser of outside bytes. It reads the general
// record grammar (any order of classes, libraries, strings, arrays, inline or
// referenced objects), finds the root object and the upgrade counts by class
// and member name, skips the rest, and converts integral values as the .NET
// reader does. Every length, count and id is checked against the bytes left;
// nesting is bounded, and work and memory grow at most linearly with the input.
#include "data/UserData.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Brindlecap::BCLocalDataManager::Nrbf {

std::vector<std::uint8_t> Save(const UserData& data);

struct Restored {
    std::optional<UserData> data;
    // Why the bytes are no record, with the offset where reading stopped.
    std::string error;
};
Restored Restore(std::span<const std::uint8_t> bytes);

// Nested objects and arrays deeper than this are refused.
inline constexpr int kMaxDepth = 64;

} // namespace Brindlecap::BCLocalDataManager::Nrbf
