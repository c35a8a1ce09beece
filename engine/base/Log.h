#pragma once
// The debug log: information, warning and error lines, fanned out to sinks.
// The console sink is on by default and shows warnings and errors (the
// board's and the services' information lines are debug lines; --verbose
// shows them too); a file sink and a capturing sink (for tests that assert
// exact lines) can be added.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);
    // Whether a line of level goes anywhere (the console, a file, a sink): a
    // line built from parts need not be built when it does not.
    static bool Shows(LogLevel level);

    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void SetConsoleEnabled(bool enabled);
    static bool ConsoleEnabled();
    // The least level the console shows; Warning unless set.
    static void SetConsoleLevel(LogLevel level);
    static LogLevel ConsoleLevel();
    // Appends every line to a file; returns false when the file cannot be opened.
    static bool OpenFile(const std::string& path);
    static void CloseFile();
};

// Records every line written while it lives, for tests.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    explicit LogCapture(bool silenceConsole = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return _lines; }
    std::vector<std::string> Texts() const;
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<Line> _lines;
    int _sink;
    bool _consoleWas;
};

// Replaces {0}, {1}, ... in pattern by the arguments, as log texts are written.
std::string Format(std::string_view pattern, const std::vector<std::string>& args);

} // namespace engine
