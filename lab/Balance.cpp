#include "lab/Balance.h"

#include "lab/PlotImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace Clutchbound::Gameplay {

namespace {

struct Sample {
    float seconds = 0;
    int wave = 0, loop = 0, gameOvers = 0, coinsEarned = 0, coinsSpent = 0, upgrades = 0;
};

struct Run {
    int seed = 0;
    std::vector<Sample> samples;
    bool ok = false;
};

std::vector<Sample> ReadTrace(const std::string& path) {
    std::vector<Sample> samples;
    std::ifstream file(path);
    std::string line;
    std::getline(file, line); // header
    while (std::getline(file, line)) {
        Sample s;
        if (std::sscanf(line.c_str(), "%f,%d,%d,%d,%d,%d,%d", &s.seconds, &s.wave, &s.loop, &s.gameOvers,
                        &s.coinsEarned, &s.coinsSpent, &s.upgrades) == 7)
            samples.push_back(s);
    }
    return samples;
}

// The wave playing at a time: the last row at or before it.
int WaveAt(const std::vector<Sample>& samples, float seconds) {
    int wave = 0;
    for (const Sample& s : samples) {
        if (s.seconds > seconds)
            break;
        wave = s.wave;
    }
    return wave;
}

float Median(std::vector<float> values) {
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string Fixed(float value, int digits = 2) {
    if (std::isnan(value))
        return "";
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

// One colour per seed, apart in hue and in grey.
Rgb SeedColour(int i) {
    static const Rgb palette[] = {{31, 119, 180}, {214, 39, 40},  {44, 160, 44}, {148, 103, 189},
                                  {255, 127, 14}, {23, 190, 207}, {140, 86, 75}, {227, 119, 194},
                                  {188, 189, 34}, {80, 80, 80}};
    return palette[i % 10];
}

void Plot(const std::vector<Run>& runs, float minutes, const std::string& path) {
    const int width = 1400, height = 900, left = 110, right = 40, top = 40, bottom = 90;
    PlotImage image(width, height, {255, 255, 255});
    int maxWave = 1;
    for (const Run& run : runs)
        for (const Sample& s : run.samples)
            maxWave = std::max(maxWave, s.wave);
    maxWave = (maxWave + 4) / 5 * 5;
    auto X = [&](float seconds) { return left + (width - left - right) * seconds / (minutes * 60); };
    auto Y = [&](float wave) { return height - bottom - (height - top - bottom) * wave / maxWave; };
    // The spread: lowest to highest wave over the seeds, every 5 s.
    const float step = 5;
    std::vector<float> median;
    for (float t = 0; t <= minutes * 60; t += step) {
        std::vector<float> waves;
        for (const Run& run : runs)
            if (run.ok)
                waves.push_back(static_cast<float>(WaveAt(run.samples, t)));
        if (waves.empty())
            continue;
        const auto [low, high] = std::minmax_element(waves.begin(), waves.end());
        image.FillRect(static_cast<int>(X(t)), static_cast<int>(Y(*high)), static_cast<int>(X(t + step)),
                       static_cast<int>(Y(*low)), {222, 226, 232});
        median.push_back(Median(waves));
    }
    // Grid and axes: a line every minute (labelled every few) and every 5 waves.
    const int minuteStep = minutes > 30 ? 10 : minutes > 10 ? 5 : 1;
    for (int m = 0; m <= static_cast<int>(minutes); ++m) {
        const float x = X(m * 60.0f);
        image.Line(x, static_cast<float>(top), x, static_cast<float>(height - bottom), {238, 238, 238});
        if (m % minuteStep == 0)
            image.Text(static_cast<int>(x) - 6, height - bottom + 14, std::to_string(m), {60, 60, 60});
    }
    for (int w = 0; w <= maxWave; w += 5) {
        const float y = Y(static_cast<float>(w));
        image.Line(static_cast<float>(left), y, static_cast<float>(width - right), y, {230, 230, 230});
        image.Text(left - 50, static_cast<int>(y) - 7, std::to_string(w), {60, 60, 60});
    }
    image.Line(static_cast<float>(left), static_cast<float>(height - bottom),
               static_cast<float>(width - right), static_cast<float>(height - bottom), {40, 40, 40}, 2);
    image.Line(static_cast<float>(left), static_cast<float>(top), static_cast<float>(left),
               static_cast<float>(height - bottom), {40, 40, 40}, 2);
    // Each seed as a step line.
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        float lastX = X(0), lastY = Y(0);
        for (const Sample& s : run.samples) {
            const float x = X(s.seconds), y = Y(static_cast<float>(s.wave));
            image.Line(lastX, lastY, x, lastY, SeedColour(static_cast<int>(i)), 2);
            image.Line(x, lastY, x, y, SeedColour(static_cast<int>(i)), 2);
            lastX = x;
            lastY = y;
        }
        image.Line(lastX, lastY, X(minutes * 60), lastY, SeedColour(static_cast<int>(i)), 2);
    }
    // The median, thick and black.
    for (std::size_t i = 1; i < median.size(); ++i)
        image.Line(X((i - 1) * step), Y(median[i - 1]), X(i * step), Y(median[i]), {0, 0, 0}, 4);
    std::string error;
    if (!image.SavePng(path, error))
        std::fprintf(stderr, "balance: %s\n", error.c_str());
}

} // namespace

int RunBalance(const std::string& program, std::vector<std::string> args) {
    int seeds = 10, jobs = 4;
    float minutes = 20, pace = 2.5f;
    std::string out;
    const char* usage =
        "usage: clutchbound balance --seeds N --minutes M --out DIR [--bot-pace S] [--jobs J]\n";
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            std::printf("%sRuns the bot over N seeds at a human's pace (2.5 s between drops unless\n"
                        "--bot-pace says otherwise), J at a time (4), and writes balance.csv, summary.csv\n"
                        "and balance.png into DIR.\n",
                        usage);
            return 0;
        }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--seeds" && hasValue)
            seeds = std::atoi(args[++i].c_str());
        else if (a == "--minutes" && hasValue)
            minutes = std::strtof(args[++i].c_str(), nullptr);
        else if (a == "--bot-pace" && hasValue)
            pace = std::strtof(args[++i].c_str(), nullptr);
        else if (a == "--jobs" && hasValue)
            jobs = std::atoi(args[++i].c_str());
        else if (a == "--out" && hasValue)
            out = args[++i];
        else {
            std::fprintf(stderr, "%s", usage);
            return 2;
        }
    }
    if (seeds <= 0 || minutes <= 0 || pace < 0 || jobs <= 0 || out.empty()) {
        std::fprintf(stderr,
                     "balance: --seeds, --minutes and --jobs need positive numbers, --out a folder\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "balance: cannot make %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }

    // One bot process per seed, a few at a time: each plays in an engine of its own.
    std::vector<Run> runs(static_cast<std::size_t>(seeds));
    std::vector<std::pair<pid_t, int>> running;
    auto wait_one = [&] {
        int status = 0;
        const pid_t done = waitpid(-1, &status, 0);
        for (auto it = running.begin(); it != running.end(); ++it)
            if (it->first == done) {
                runs[static_cast<std::size_t>(it->second)].ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
                running.erase(it);
                break;
            }
    };
    for (int i = 0; i < seeds; ++i) {
        while (static_cast<int>(running.size()) >= jobs)
            wait_one();
        const std::string trace = out + "/seed_" + std::to_string(i + 1) + ".csv";
        std::vector<std::string> childArgs = {program,
                                              "--bot",
                                              "--quiet",
                                              "--seconds",
                                              Fixed(minutes * 60, 1),
                                              "--seed",
                                              std::to_string(i + 1),
                                              "--bot-pace",
                                              Fixed(pace, 2),
                                              "--trace",
                                              trace};
        std::vector<char*> argv;
        for (std::string& arg : childArgs)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        runs[static_cast<std::size_t>(i)].seed = i + 1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failed) {
            std::fprintf(stderr, "balance: cannot start %s\n", program.c_str());
            continue;
        }
        running.push_back({pid, i});
    }
    while (!running.empty())
        wait_one();

    std::ofstream all(out + "/balance.csv");
    all << "seed,seconds,wave,loop,game_overs,coins_earned,coins_spent,upgrades\n";
    std::ofstream summary(out + "/summary.csv");
    summary << "seed,minutes_to_finish_loop_1,game_overs,game_overs_per_hour,waves_reached,coins_earned,"
               "coins_spent,upgrades\n";
    std::vector<float> loopMinutes;
    int unfinished = 0, gameOvers = 0, finishedRuns = 0;
    for (Run& run : runs) {
        run.samples = ReadTrace(out + "/seed_" + std::to_string(run.seed) + ".csv");
        if (!run.ok || run.samples.empty()) {
            std::fprintf(stderr, "balance: seed %d did not finish\n", run.seed);
            run.ok = false;
            continue;
        }
        ++finishedRuns;
        for (const Sample& s : run.samples)
            all << run.seed << ',' << Fixed(s.seconds) << ',' << s.wave << ',' << s.loop << ',' << s.gameOvers
                << ',' << s.coinsEarned << ',' << s.coinsSpent << ',' << s.upgrades << '\n';
        float loopDone = NAN;
        int reached = 0;
        for (const Sample& s : run.samples) {
            reached = std::max(reached, s.wave);
            if (std::isnan(loopDone) && s.loop >= 1)
                loopDone = s.seconds / 60;
        }
        if (std::isnan(loopDone))
            ++unfinished;
        else
            loopMinutes.push_back(loopDone);
        const Sample& last = run.samples.back();
        gameOvers += last.gameOvers;
        summary << run.seed << ',' << Fixed(loopDone) << ',' << last.gameOvers << ','
                << Fixed(last.gameOvers / (minutes / 60)) << ',' << reached << ',' << last.coinsEarned << ','
                << last.coinsSpent << ',' << last.upgrades << '\n';
    }
    Plot(runs, minutes, out + "/balance.png");

    std::sort(loopMinutes.begin(), loopMinutes.end());
    std::printf("balance: %d seeds, %.1f minutes each at %.2f s a drop\n", finishedRuns, minutes, pace);
    if (!loopMinutes.empty())
        std::printf(
            "  first loop finished in %.1f min (median), %.1f to %.1f min; %d of %d never finished it\n",
            Median(loopMinutes), loopMinutes.front(), loopMinutes.back(), unfinished, finishedRuns);
    else
        std::printf("  no seed finished the first loop\n");
    if (finishedRuns > 0)
        std::printf("  game overs: %.2f per hour\n", gameOvers / (finishedRuns * minutes / 60));
    std::printf("  %s/balance.csv, %s/summary.csv, %s/balance.png\n", out.c_str(), out.c_str(), out.c_str());
    return finishedRuns == seeds ? 0 : 1;
}

} // namespace Clutchbound::Gameplay
