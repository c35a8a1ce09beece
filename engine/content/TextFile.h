#pragma once
// Whole-file reads and writes for the small text files the engine keeps
// (preferences, content records, analytics) and the save file.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace engine {

// Reads the file into out; false when it cannot be opened or is larger than
// maxBytes (a record or settings file that large is not ours).
bool ReadSmallFile(const std::string& path, std::string& out, std::size_t maxBytes = 16u << 20);

// Writes bytes to path + ".tmp" in the same folder, flushes them to disk,
// renames the file over path and flushes the folder: a crash or power loss
// at any moment leaves the old file or the new one, never a torn one.
// On failure error holds one readable line and the old file is untouched.
bool WriteFileDurably(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);

// WriteFileDurably for text, creating missing parent folders.
bool WriteFileAtomically(const std::string& path, const std::string& text);

// Appends one line (a '\n' is added). Creates missing parent folders.
bool AppendLine(const std::string& path, const std::string& line);

} // namespace engine
