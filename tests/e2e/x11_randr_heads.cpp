// Preloaded into a program (LD_PRELOAD), makes its RandR calls describe the monitors that
// X11_RANDR_HEADS lists ("WIDTHxHEIGHT+X+Y ...", the first one primary), each an output with a
// CRTC of its own on the one root window, as an X server with several monitors answers. Xvfb has
// a single CRTC, and with Xinerama no RandR at all; SDL takes its displays from RandR alone. Only
// the answers are made up: the windows, the pointer and the drawing are the X server's own.
// Built as the x11-randr-heads target (tests/CMakeLists.txt).
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Head {
    int width, height, x, y;
};

constexpr int kMaxHeads = 8;
// Made-up ids, far above those the X server hands out.
constexpr XID kCrtcBase = 0x7f000000, kOutputBase = 0x7f000100, kModeBase = 0x7f000200;

struct Heads {
    Head head[kMaxHeads];
    int count = 0;
    char names[kMaxHeads][16];
};

const Heads& TheHeads() {
    static const Heads heads = [] {
        Heads found;
        const char* text = std::getenv("X11_RANDR_HEADS");
        int used = 0;
        Head h{};
        while (text && found.count < kMaxHeads &&
               std::sscanf(text, " %dx%d+%d+%d%n", &h.width, &h.height, &h.x, &h.y, &used) == 4) {
            std::snprintf(found.names[found.count], sizeof found.names[0], "HEAD-%d", found.count);
            found.head[found.count++] = h;
            text += used;
        }
        if (found.count == 0) {
            std::fprintf(stderr, "x11-randr-heads: X11_RANDR_HEADS lists no monitor (\"WxH+X+Y ...\")\n");
            std::abort();
        }
        return found;
    }();
    return heads;
}

// The head an id of the given kind names, or -1.
int HeadOf(XID id, XID base) {
    const XID index = id - base;
    return id >= base && index < static_cast<XID>(TheHeads().count) ? static_cast<int>(index) : -1;
}

// One block, freed at once by the matching XRRFree* below; nullptr, as Xlib answers, without memory.
template <typename T>
T* Block(size_t extra) {
    return static_cast<T*>(std::calloc(1, sizeof(T) + extra));
}

XRRScreenResources* Resources() {
    const Heads& heads = TheHeads();
    const int n = heads.count;
    auto* res = Block<XRRScreenResources>(n * (2 * sizeof(XID) + sizeof(XRRModeInfo)));
    if (!res) return nullptr;
    auto* modes = reinterpret_cast<XRRModeInfo*>(res + 1);
    auto* ids = reinterpret_cast<XID*>(modes + n);
    res->ncrtc = res->noutput = res->nmode = n;
    res->modes = modes;
    res->crtcs = ids;
    res->outputs = ids + n;
    for (int i = 0; i < n; ++i) {
        const Head& h = heads.head[i];
        res->crtcs[i] = kCrtcBase + i;
        res->outputs[i] = kOutputBase + i;
        XRRModeInfo& mode = modes[i];
        mode.id = kModeBase + i;
        mode.width = h.width;
        mode.height = h.height;
        mode.hTotal = h.width;
        mode.vTotal = h.height;
        mode.dotClock = 60ul * h.width * h.height;  // 60 Hz
        mode.name = const_cast<char*>(heads.names[i]);
        mode.nameLength = static_cast<unsigned>(std::strlen(heads.names[i]));
    }
    return res;
}

}  // namespace

extern "C" {

XRRScreenResources* XRRGetScreenResources(Display*, Window) { return Resources(); }
XRRScreenResources* XRRGetScreenResourcesCurrent(Display*, Window) { return Resources(); }
void XRRFreeScreenResources(XRRScreenResources* resources) { std::free(resources); }

RROutput XRRGetOutputPrimary(Display*, Window) { return kOutputBase; }

XRROutputInfo* XRRGetOutputInfo(Display*, XRRScreenResources*, RROutput output) {
    const int i = HeadOf(output, kOutputBase);
    if (i < 0) return nullptr;
    const Heads& heads = TheHeads();
    auto* info = Block<XRROutputInfo>(2 * sizeof(XID));
    if (!info) return nullptr;
    auto* ids = reinterpret_cast<XID*>(info + 1);
    info->crtc = kCrtcBase + i;
    info->name = const_cast<char*>(heads.names[i]);
    info->nameLen = static_cast<int>(std::strlen(heads.names[i]));
    info->mm_width = heads.head[i].width * 254 / 960;  // 96 dpi
    info->mm_height = heads.head[i].height * 254 / 960;
    info->connection = RR_Connected;
    info->ncrtc = 1;
    info->crtcs = ids;
    ids[0] = kCrtcBase + i;
    info->nmode = info->npreferred = 1;
    info->modes = ids + 1;
    ids[1] = kModeBase + i;
    return info;
}
void XRRFreeOutputInfo(XRROutputInfo* info) { std::free(info); }

XRRCrtcInfo* XRRGetCrtcInfo(Display*, XRRScreenResources*, RRCrtc crtc) {
    const int i = HeadOf(crtc, kCrtcBase);
    if (i < 0) return nullptr;
    const Head& h = TheHeads().head[i];
    auto* info = Block<XRRCrtcInfo>(sizeof(XID));
    if (!info) return nullptr;
    info->x = h.x;
    info->y = h.y;
    info->width = static_cast<unsigned>(h.width);
    info->height = static_cast<unsigned>(h.height);
    info->mode = kModeBase + i;
    info->rotation = info->rotations = RR_Rotate_0;
    info->noutput = info->npossible = 1;
    info->outputs = info->possible = reinterpret_cast<XID*>(info + 1);
    info->outputs[0] = kOutputBase + i;
    return info;
}
void XRRFreeCrtcInfo(XRRCrtcInfo* info) { std::free(info); }

// The made-up outputs have no properties (no EDID), and their modes stay as they are.
Atom* XRRListOutputProperties(Display*, RROutput, int* count) {
    *count = 0;
    return nullptr;
}
XRRPropertyInfo* XRRQueryOutputProperty(Display*, RROutput, Atom) { return nullptr; }
int XRRGetOutputProperty(Display*, RROutput, Atom, long, long, Bool, Bool, Atom, Atom* type, int* format,
                         unsigned long* items, unsigned long* after, unsigned char** value) {
    *type = None;
    *format = 0;
    *items = *after = 0;
    *value = nullptr;
    return BadRequest;
}
Status XRRSetCrtcConfig(Display*, XRRScreenResources*, RRCrtc, Time, int, int, RRMode, Rotation, RROutput*, int) {
    return RRSetConfigFailed;
}

}  // extern "C"
