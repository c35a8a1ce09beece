#pragma once
// Whole-file reads and writes for the small text files the engine keeps
// (preferences, content records, analytics) and the save file.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace engine {

// Reads the file into out; false when it cannot be opened or is larger than
// maxBytes (a record or settings file that large is not ours).
bool ReadSmallFile(const std::string& path, std::string& out, std::size_t maxBytes = 16u << 20);

// Writes bytes to a temporary file of its own beside path (path +
// ".tmp-XXXXXX", so that two writers never share one), flushes it to disk,
// renames it over path and flushes the folder: a crash or power loss at any
// moment leaves the old file or the new one, never a torn one. On failure
// error holds one readable line and the old file is untouched.
bool WriteFileDurably(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);
// The same, with the errno of a failure in code (0 on success).
bool WriteFileDurably(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error,
                      int& code);

// Removes the temporaries that WriteFileDurably leaves beside path when the
// process is killed mid-write (path + ".tmp-*"). For a caller that knows no
// other program writes path now (it holds the folder's lock); one that
// cannot know takes only those older than minAge (no write takes that long).
// Returns how many it removed.
int RemoveStaleTemporaries(const std::string& path, std::chrono::seconds minAge = std::chrono::seconds(0));

// WriteFileDurably for text, creating missing parent folders.
bool WriteFileAtomically(const std::string& path, const std::string& text);

// Renames a file that cannot be used beside itself, as path + "." + tag +
// "-<UTC time>" (with a counter if that name is taken), so that every broken
// copy is kept; returns the new path, or "" and error.
std::string KeepAside(const std::string& path, const std::string& tag, std::string& error);

// Appends one line (a '\n' is added). Creates missing parent folders.
bool AppendLine(const std::string& path, const std::string& line);

} // namespace engine
