#pragma once
// Whole-file reads and writes for the small text files the engine keeps
// (preferences, content records, analytics).
#include <cstddef>
#include <string>

namespace engine {

// Reads the file into out; false when it cannot be opened or is larger than
// maxBytes (a record or settings file that large is not ours).
bool ReadSmallFile(const std::string& path, std::string& out, std::size_t maxBytes = 16u << 20);

// Writes text to path + ".tmp" and renames it over path, so that a crash
// mid-write leaves the old file whole. Creates missing parent folders.
bool WriteFileAtomically(const std::string& path, const std::string& text);

// Appends one line (a '\n' is added). Creates missing parent folders.
bool AppendLine(const std::string& path, const std::string& line);

} // namespace engine
