/*
 * Sends a log line to the console, an open file and the registered sinks, and records lines for
 * tests. One LogState, reached through State(), holds what the static Log methods share. The
 * console filters by level, while the file and the sinks get lines of whatever level. LogCapture
 * is a sink with a lifetime: it registers itself when built and removes itself when destroyed.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <fstream>
#include <memory>

namespace engine {

namespace {
struct LogState {
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    bool console = true;
    LogLevel consoleLevel = LogLevel::Warning;
    std::unique_ptr<std::ofstream> file;
};
LogState& State() {
    static LogState state;
    return state;
}
} // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    if (s.console && level >= s.consoleLevel) {
        std::FILE* out = level == LogLevel::Info ? stdout : stderr;
        // The view need not end in a NUL, so its length is passed along with the pointer.
        std::fprintf(out, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
    if (s.file) {
        *s.file << '[' << LogLevelName(level) << "] " << message << '\n';
        // Flushed per line, so a line already logged does not sit in the stream's buffer if the
        // program dies.
        s.file->flush();
    }
    // Copy: a sink may add or remove sinks.
    auto sinks = s.sinks;
    // A sink removed during this loop still gets the current line; one added waits for the next.
    for (auto& [id, sink] : sinks)
        sink(level, message);
}

bool Log::Shows(LogLevel level) {
    const auto& s = State();
    return (s.console && level >= s.consoleLevel) || s.file || !s.sinks.empty();
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    s.sinks.emplace_back(s.nextId, std::move(sink));
    return s.nextId++;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](auto& p) { return p.first == id; });
}

void Log::SetConsoleEnabled(bool enabled) {
    State().console = enabled;
}
bool Log::ConsoleEnabled() {
    return State().console;
}
void Log::SetConsoleLevel(LogLevel level) {
    State().consoleLevel = level;
}
LogLevel Log::ConsoleLevel() {
    return State().consoleLevel;
}

bool Log::OpenFile(const std::string& path) {
    auto file = std::make_unique<std::ofstream>(path, std::ios::app);
    if (!*file)
        return false;
    // Replaced only once the new file has opened, so a failed call leaves the current one in use.
    State().file = std::move(file);
    return true;
}

void Log::CloseFile() {
    State().file.reset();
}

LogCapture::LogCapture(bool silenceConsole) : _consoleWas(Log::ConsoleEnabled()) {
    // The sink holds this object's address, so the destructor has to remove it.
    _sink = Log::AddSink([this](LogLevel level, std::string_view text) {
        _lines.push_back({level, std::string(text)});
    });
    if (silenceConsole)
        Log::SetConsoleEnabled(false);
}

LogCapture::~LogCapture() {
    Log::RemoveSink(_sink);
    Log::SetConsoleEnabled(_consoleWas);
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> out;
    for (auto& l : _lines)
        out.push_back(l.text);
    return out;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (auto& l : _lines)
        if (l.level == level)
            out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    // Compares whole lines; a part of a line does not count.
    for (auto& l : _lines)
        n += l.text == text;
    return n;
}

std::string Format(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            size_t close = pattern.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                bool digits = true;
                size_t index = 0;
                for (size_t j = i + 1; j < close; ++j) {
                    if (pattern[j] < '0' || pattern[j] > '9') {
                        digits = false;
                        break;
                    }
                    index = index * 10 + static_cast<size_t>(pattern[j] - '0');
                }
                // With the arguments "a" and "b", "{1} of {x} {7}" becomes "b of {x} {7}": braces
                // around anything but digits, or around an index past the arguments, are copied as
                // they stand.
                if (digits && index < args.size()) {
                    out += args[index];
                    // Goes on after the closing brace, so braces inside an argument are not
                    // expanded in turn.
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

} // namespace engine
