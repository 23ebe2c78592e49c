/*
 * Turns a language base plus an index into a text from the string table, and keeps the current
 * language base shared by the whole process. Lookup scans the language blocks. GetString and Str
 * return a block's text and GetLanguages lists the blocks' index-0 names. The base starts at 1000
 * until SetCurrentLanguage replaces it.
 */
#include "foundation/resource_localizer.h"

#include "foundation/string_table.h"

namespace {
int g_currentLanguage = 1000;
constexpr int kMaxTextLength = 255;

// Returns the first block, in table order, whose range base..base+count-1 holds id. For example,
// id 2050 falls in the block based at 2000 at index 50. An id outside every range gives nullptr.
const char* Lookup(long long id) {
    for (std::size_t b = 0; b < kStringBlockCount; ++b) {
        const StringBlock& block = kStringBlocks[b];
        long long index = id - block.base;
        if (index >= 0 && index < static_cast<long long>(block.count)) return block.texts[index];
    }
    return nullptr;
}
} // namespace

QString TResourceLocalizer::GetString(int base, int index) {
    // The sum is formed in long long so that a large base plus index cannot overflow int.
    const char* text = Lookup(static_cast<long long>(base) + index);
    if (!text) return QString();
    // The text is cut to 255 UTF-16 code units.
    return QString::fromUtf8(text).left(kMaxTextLength);
}

void TResourceLocalizer::GetLanguages(LanguageList& list) {
    list.clear();
    // Stops at the first base with no text at index 0. With the blocks at 1000, 2000 and 3000,
    // base 4000 ends the list.
    for (long long base = 1000;; base += 1000) {
        const char* name = Lookup(base);
        if (!name) break;
        list.append({QString::fromUtf8(name), static_cast<int>(base)});
    }
}

int CurrentLanguage() {
    return g_currentLanguage;
}
void SetCurrentLanguage(int base) {
    g_currentLanguage = base;
}
QString Str(int index) {
    return TResourceLocalizer::GetString(g_currentLanguage, index);
}
