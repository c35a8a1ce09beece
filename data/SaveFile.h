#pragma once
// File operations behind the save file, shared by the manager and the save
// tool. Each failure comes back as one readable line for the log.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Brindlecap::BCLocalDataManager::SaveFile {

// No record is this large; a larger file is refused before it is read.
inline constexpr std::size_t kMaxBytes = 1u << 20;

// Reads the whole file (at most kMaxBytes).
bool Read(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error);

// Writes bytes to a temporary file of its own in the same folder, flushes it
// to disk and renames it over path: a crash at any moment leaves the old file
// or the new one, never a torn one, and two writers never share a temporary.
bool WriteDurably(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);

// Renames the file beside itself as path + ".unreadable-<UTC time>" (with a
// counter if that name is taken); returns the new path, or "" and error.
std::string KeepAside(const std::string& path, std::string& error);

} // namespace Brindlecap::BCLocalDataManager::SaveFile
