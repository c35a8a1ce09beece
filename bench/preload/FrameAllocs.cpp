// Counts the heap allocations of each frame of a real run, at the malloc
// level, and says whose they are. Preloaded into the game:
//
//   LD_PRELOAD=build/rel/bench/libframe_allocs.so clutchbound --frames 900
//   bench/frame-allocs.sh [--skip N] -- clutchbound --frames 900   (the same, built and explained)
//
// The game marks its frames (engine/base/FrameMarks.h calls the two functions
// below when this library defines them). Only the main thread between the
// marks is counted, and each allocation is charged to its first caller
// outside the C and C++ runtimes (libc, libstdc++, libgcc_s, the loader,
// this library): the executable itself ("ours") or a shared library (SDL, the
// GL driver, X11...). A frame the game marks as loading (a scene, an asset
// asked for the first time) is counted apart: steady frames are the rest.
// At exit it prints, after the first FRAME_ALLOCS_SKIP frames (default 120,
// the start-up), the allocations per steady frame by owner, our call sites in
// steady frames by count, as file:line through addr2line, and then the same
// for the frames that load.
// FRAME_ALLOCS_OUT=FILE writes the report there instead of stderr;
// FRAME_ALLOCS_SITES=N shows N call sites of steady frames (12),
// FRAME_ALLOCS_LOAD_SITES=N of frames that load (4).
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <pthread.h>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {

constexpr int kMaxObjects = 512;
constexpr int kDepth = 48;
constexpr int kSiteFrames = 24;
constexpr int kSiteSlots = 8192;

struct Object {
    uintptr_t start = 0, end = 0; // the union of its loaded segments
    uintptr_t base = 0;           // load bias, for addr2line
    char name[160] = {};
    bool runtime = false;
    bool executable = false;
    uint64_t count = 0;     // allocations charged to it in counted steady frames
    uint64_t loadCount = 0; // ... in counted frames that load
    uint64_t frame = 0;     // ... in the frame under way
};

struct Site {
    uintptr_t frames[kSiteFrames] = {};
    uint64_t count = 0;     // in steady frames
    uint64_t loadCount = 0; // in frames that load
    uint64_t frame = 0;     // in the frame under way
    bool used = false;
};

Object g_objects[kMaxObjects];
int g_objectCount = 0;
Site g_sites[kSiteSlots];
int g_touched[kSiteSlots]; // the sites the frame under way has charged
int g_touchedCount = 0;
bool g_frameLoads = false;
pthread_t g_main;
std::atomic<bool> g_inFrame{false};
bool g_haveMain = false;
long g_frames = 0, g_counted = 0, g_loadFrames = 0, g_skip = 120;
long g_framesWithOurs = 0;
uint64_t g_maxOurs = 0, g_maxOursLoading = 0;
__thread bool t_busy __attribute__((tls_model("initial-exec"))) = false;

bool IsRuntime(const char* path) {
    const char* base = std::strrchr(path, '/');
    base = base ? base + 1 : path;
    for (const char* prefix : {"libc.so", "libc-", "libstdc++", "libgcc_s", "ld-linux", "libframe_allocs",
                               "libm.so", "libpthread", "libdl"})
        if (std::strncmp(base, prefix, std::strlen(prefix)) == 0)
            return true;
    return false;
}

int AddObject(dl_phdr_info* info, size_t, void*) {
    if (g_objectCount >= kMaxObjects)
        return 1;
    Object& o = g_objects[g_objectCount];
    o = Object{};
    uintptr_t lo = UINTPTR_MAX, hi = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& p = info->dlpi_phdr[i];
        if (p.p_type != PT_LOAD)
            continue;
        lo = std::min<uintptr_t>(lo, info->dlpi_addr + p.p_vaddr);
        hi = std::max<uintptr_t>(hi, info->dlpi_addr + p.p_vaddr + p.p_memsz);
    }
    if (hi == 0)
        return 0;
    o.start = lo;
    o.end = hi;
    o.base = info->dlpi_addr;
    const char* name = info->dlpi_name ? info->dlpi_name : "";
    o.executable = g_objectCount == 0; // the program itself comes first, unnamed
    std::snprintf(o.name, sizeof o.name, "%s", o.executable ? "(ours) the executable" : name);
    o.runtime = !o.executable && IsRuntime(name);
    ++g_objectCount;
    return 0;
}

void ScanObjects() {
    // Keeps the counts of objects already known: they stay at their index.
    Object saved[kMaxObjects];
    int known = g_objectCount;
    std::memcpy(static_cast<void*>(saved), g_objects, sizeof(Object) * static_cast<size_t>(known));
    g_objectCount = 0;
    dl_iterate_phdr(AddObject, nullptr);
    for (int i = 0; i < g_objectCount; ++i)
        for (int k = 0; k < known; ++k)
            if (saved[k].start == g_objects[i].start) {
                g_objects[i].count = saved[k].count;
                g_objects[i].loadCount = saved[k].loadCount;
                g_objects[i].frame = saved[k].frame;
            }
}

int ObjectOf(uintptr_t address) {
    for (int i = 0; i < g_objectCount; ++i)
        if (address >= g_objects[i].start && address < g_objects[i].end)
            return i;
    return -1;
}

void RecordSite(void* const* frames, int from, int n) {
    Site key;
    int k = 0;
    for (int i = from; i < n && k < kSiteFrames; ++i) {
        int o = ObjectOf(reinterpret_cast<uintptr_t>(frames[i]));
        if (o < 0 || !g_objects[o].executable)
            break;
        key.frames[k++] = reinterpret_cast<uintptr_t>(frames[i]);
    }
    uint64_t h = 1469598103934665603ull;
    for (uintptr_t f : key.frames)
        h = (h ^ f) * 1099511628211ull;
    for (int probe = 0; probe < kSiteSlots; ++probe) {
        int index = static_cast<int>((h + static_cast<uint64_t>(probe)) % kSiteSlots);
        Site& s = g_sites[index];
        if (!s.used) {
            s = key;
            s.used = true;
        }
        if (std::memcmp(s.frames, key.frames, sizeof key.frames) == 0) {
            if (s.frame++ == 0)
                g_touched[g_touchedCount++] = index;
            return;
        }
    }
}

void Count() {
    if (!g_inFrame.load(std::memory_order_relaxed) || t_busy || !pthread_equal(pthread_self(), g_main))
        return;
    t_busy = true;
    void* frames[kDepth];
    int n = backtrace(frames, kDepth);
    int owner = -1, at = 0;
    for (int pass = 0; pass < 2 && owner < 0; ++pass) {
        for (at = 1; at < n; ++at) { // frames[0] is Count itself
            int o = ObjectOf(reinterpret_cast<uintptr_t>(frames[at]));
            if (o < 0 && pass == 0)
                break; // a library loaded since the last scan
            if (o >= 0 && !g_objects[o].runtime) {
                owner = o;
                break;
            }
        }
        if (owner < 0 && pass == 0)
            ScanObjects();
    }
    if (owner >= 0) {
        ++g_objects[owner].frame;
        if (g_objects[owner].executable && g_frames >= g_skip)
            RecordSite(frames, at, n);
    }
    t_busy = false;
}

// Our call sites ranked by one of their counts, shown as file:line.
void ReportSites(FILE* out, uint64_t Site::*count, long frames, const char* sitesVariable,
                 std::size_t shown) {
    std::vector<const Site*> sites;
    for (const Site& s : g_sites)
        if (s.used && s.*count > 0)
            sites.push_back(&s);
    std::sort(sites.begin(), sites.end(),
              [count](const Site* a, const Site* b) { return a->*count > b->*count; });
    if (const char* n = std::getenv(sitesVariable))
        shown = static_cast<std::size_t>(std::strtoul(n, nullptr, 10));
    if (sites.size() > shown)
        sites.resize(shown);
    char exe[4096] = {};
    ssize_t len = readlink("/proc/self/exe", exe, sizeof exe - 1);
    uintptr_t base = g_objectCount > 0 ? g_objects[0].base : 0;
    for (const Site* s : sites) {
        std::fprintf(out, "  %llu allocations (%.3f a frame) at:\n",
                     static_cast<unsigned long long>(s->*count),
                     static_cast<double>(s->*count) / static_cast<double>(std::max(1L, frames)));
        std::string command =
            "addr2line -C -f -p -e '" + std::string(exe, len > 0 ? static_cast<size_t>(len) : 0) + "'";
        int shownFrames = 0;
        for (uintptr_t f : s->frames)
            if (f) {
                char hex[32];
                std::snprintf(hex, sizeof hex, " 0x%lx", static_cast<unsigned long>(f - base - 1));
                command += hex;
                ++shownFrames;
            }
        if (shownFrames == 0)
            continue;
        unsetenv("LD_PRELOAD"); // addr2line is not to be counted
        if (FILE* p = popen(command.c_str(), "r")) {
            char line[1024];
            while (std::fgets(line, sizeof line, p)) {
                // Trims the directories: the file and line are enough to find the place.
                std::string l(line);
                if (l.rfind("std::", 0) == 0 || l.rfind("__gnu_cxx::", 0) == 0 ||
                    l.rfind("void std::", 0) == 0)
                    continue; // the library's inner frames: the caller is what matters
                if (auto at = l.find(" at /"); at != std::string::npos)
                    if (auto slash = l.rfind('/'); slash != std::string::npos && slash > at)
                        l = l.substr(0, at + 4) + l.substr(slash + 1);
                std::fprintf(out, "      %s", l.c_str());
            }
            pclose(p);
        }
    }
}

void Report() {
    FILE* out = stderr;
    if (const char* path = std::getenv("FRAME_ALLOCS_OUT"))
        if (FILE* f = std::fopen(path, "w"))
            out = f;
    std::fprintf(
        out, "frame-allocs: %ld frames counted, %ld steady and %ld that load (%ld start-up frames skipped)\n",
        g_counted + g_loadFrames, g_counted, g_loadFrames, std::min(g_frames, g_skip));
    if (g_counted > 0) {
        std::fprintf(out, "  allocations per steady frame by first caller outside the C/C++ runtime:\n");
        for (int i = 0; i < g_objectCount; ++i)
            if (g_objects[i].count > 0 || g_objects[i].executable)
                std::fprintf(out, "  %10.3f  %s\n",
                             static_cast<double>(g_objects[i].count) / static_cast<double>(g_counted),
                             g_objects[i].name);
        std::fprintf(out, "  ours: %ld of %ld steady frames allocate, at most %llu in a frame\n",
                     g_framesWithOurs, g_counted, static_cast<unsigned long long>(g_maxOurs));
        ReportSites(out, &Site::count, g_counted, "FRAME_ALLOCS_SITES", 12);
    }
    if (g_loadFrames > 0) {
        uint64_t ours = g_objectCount > 0 ? g_objects[0].loadCount : 0;
        std::fprintf(out, "  frames that load: ours %.1f allocations a frame, at most %llu\n",
                     static_cast<double>(ours) / static_cast<double>(g_loadFrames),
                     static_cast<unsigned long long>(g_maxOursLoading));
        ReportSites(out, &Site::loadCount, g_loadFrames, "FRAME_ALLOCS_LOAD_SITES", 4);
    }
    if (out != stderr)
        std::fclose(out);
}

__attribute__((constructor)) void Start() {
    if (const char* skip = std::getenv("FRAME_ALLOCS_SKIP"))
        g_skip = std::strtol(skip, nullptr, 10);
    t_busy = true;
    void* warm[4];
    backtrace(warm, 4); // loads the unwinder now, not inside a counted allocation
    t_busy = false;
}

__attribute__((destructor)) void Stop() {
    g_inFrame = false;
    t_busy = true;
    Report();
}

} // namespace

extern "C" {

void ClutchboundFrameBegin() {
    if (!g_haveMain) {
        g_main = pthread_self();
        g_haveMain = true;
        t_busy = true;
        ScanObjects();
        t_busy = false;
    }
    for (int i = 0; i < g_objectCount; ++i)
        g_objects[i].frame = 0;
    for (int i = 0; i < g_touchedCount; ++i)
        g_sites[g_touched[i]].frame = 0;
    g_touchedCount = 0;
    g_frameLoads = false;
    g_inFrame = true;
}

void ClutchboundFrameLoads() {
    g_frameLoads = true;
}

void ClutchboundFrameEnd() {
    if (!g_inFrame)
        return; // ended already
    g_inFrame = false;
    if (g_frames++ < g_skip)
        return;
    const bool loads = g_frameLoads;
    ++(loads ? g_loadFrames : g_counted);
    for (int i = 0; i < g_objectCount; ++i) {
        Object& o = g_objects[i];
        (loads ? o.loadCount : o.count) += o.frame;
        if (o.executable && o.frame > 0) {
            if (loads) {
                g_maxOursLoading = std::max(g_maxOursLoading, o.frame);
            } else {
                ++g_framesWithOurs;
                g_maxOurs = std::max(g_maxOurs, o.frame);
            }
        }
    }
    for (int i = 0; i < g_touchedCount; ++i) {
        Site& site = g_sites[g_touched[i]];
        (loads ? site.loadCount : site.count) += site.frame;
        site.frame = 0;
    }
    g_touchedCount = 0;
}

void* malloc(size_t size) {
    Count();
    return __libc_malloc(size);
}
void* calloc(size_t n, size_t size) {
    Count();
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t size) {
    Count();
    return __libc_realloc(p, size);
}
void free(void* p) {
    __libc_free(p);
}
void* memalign(size_t align, size_t size) {
    Count();
    return __libc_memalign(align, size);
}
void* aligned_alloc(size_t align, size_t size) {
    Count();
    return __libc_memalign(align, size);
}
int posix_memalign(void** out, size_t align, size_t size) {
    Count();
    void* p = __libc_memalign(align, size);
    if (!p)
        return 12; // ENOMEM
    *out = p;
    return 0;
}

} // extern "C"
