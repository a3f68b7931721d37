// Looking up the program's resources: strings, icons and the resource names.
#include <QImage>

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/gdi/gdi_internal.h"
#include "platform/ui/resource_types.h"
#include "platform/ui/window_internal.h"

namespace plat {

// Holds the picture LoadIcon builds for an icon resource; the handle LoadIcon returns points at
// one of these, and IconImage reads its image back.
struct IconTag {
    QImage image;
};

using namespace detail;

namespace {

QImage Picture(const IconResource& icon) {
    QImage image(icon.width, icon.height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < icon.height; ++y) {
        const char* row = icon.rows[y];
        // A row shorter than width ends at its terminator, and the pixels after it stay
        // transparent.
        for (int x = 0; x < icon.width && row[x] != '\0'; ++x) {
            // Every palette entry is checked, so when two entries share a symbol the later colour
            // is the one left; a character found in no entry leaves its pixel transparent.
            for (int k = 0; k < icon.paletteCount; ++k) {
                if (icon.palette[k].symbol == row[x]) image.setPixel(x, y, ToRgb(icon.palette[k].color));
            }
        }
    }
    return image;
}

}  // namespace

// A name on either side means both must be names, equal ignoring case; a name never equals a
// number, and two unnamed ids compare by number.
bool detail::SameResourceId(const ResourceId& a, const ResourceId& b) {
    if (a.name != nullptr || b.name != nullptr) {
        return a.name != nullptr && b.name != nullptr && strcasecmp(a.name, b.name) == 0;
    }
    return a.number == b.number;
}

int LoadString(Hinstance instance, int id, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    buffer[0] = '\0';
    if (instance == nullptr) return 0;
    for (int i = 0; i < instance->stringCount; ++i) {
        const StringResource& s = instance->strings[i];
        // The first entry with this id and a text answers; an entry with this id but no text is
        // passed over, so a later one may still answer.
        if (s.id != id || s.text == nullptr) continue;
        size_t n = std::min(std::strlen(s.text), static_cast<size_t>(size - 1));
        std::memcpy(buffer, s.text, n);
        buffer[n] = '\0';
        return static_cast<int>(n);
    }
    return 0;
}

Hicon LoadIcon(Hinstance instance, ResourceId id) {
    // One picture per icon resource, built on its first load and kept here from then on, so
    // loading the same icon again gives the same handle.
    static std::map<const IconResource*, IconTag*> loaded;
    // Icons are found by number only: a named id finds none.
    if (instance == nullptr || id.name != nullptr) return nullptr;
    for (int i = 0; i < instance->iconCount; ++i) {
        const IconResource* icon = &instance->icons[i];
        if (icon->id != id.number) continue;
        IconTag*& tag = loaded[icon];
        if (tag == nullptr) tag = new IconTag{Picture(*icon)};
        return tag;
    }
    return nullptr;
}

QImage detail::IconImage(Hicon icon) {
    return icon != nullptr ? icon->image : QImage();
}

}  // namespace plat
