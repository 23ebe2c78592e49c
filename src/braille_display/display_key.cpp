/*
 * Turns a BrlAPI key code into a DisplayKey. The type bits pick either a server command or a key
 * symbol; any other type gives Kind::None. Commands become the routing, panning, line and return
 * keys. Symbols become typed keys with a Qt key code, text and modifiers.
 */
#include "braille_display/display_key.h"

#include <brlapi.h>

namespace {
// Each entry of the table below gives a keysym, the Qt key it posts and the text it types.
struct NamedKey {
    uint32_t keysym;
    int qtKey;
    const char* text;
};

// The X keysyms of the editing and moving keys the display's keyboard sends.
constexpr NamedKey kNamedKeys[] = {
    {0xff08, Qt::Key_Backspace, "\b"}, {0xff09, Qt::Key_Tab, "\t"},
    {0xff0d, Qt::Key_Return, "\r"},    {0xff1b, Qt::Key_Escape, "\x1b"},
    {0xff50, Qt::Key_Home, ""},        {0xff51, Qt::Key_Left, ""},
    {0xff52, Qt::Key_Up, ""},          {0xff53, Qt::Key_Right, ""},
    {0xff54, Qt::Key_Down, ""},        {0xff55, Qt::Key_PageUp, ""},
    {0xff56, Qt::Key_PageDown, ""},    {0xff57, Qt::Key_End, ""},
    {0xff63, Qt::Key_Insert, ""},      {0xffff, Qt::Key_Delete, "\x7f"},
};

Qt::KeyboardModifiers Modifiers(uint64_t code) {
    Qt::KeyboardModifiers m;
    if (code & BRLAPI_KEY_FLG_SHIFT) m |= Qt::ShiftModifier;
    if (code & BRLAPI_KEY_FLG_CONTROL) m |= Qt::ControlModifier;
    // BrlAPI's meta flag is passed on as Qt's Alt modifier.
    if (code & BRLAPI_KEY_FLG_META) m |= Qt::AltModifier;
    return m;
}

DisplayKey CommandKey(uint32_t command) {
    DisplayKey key;
    const uint32_t block = command & BRLAPI_KEY_CMD_BLK_MASK;
    if (block == BRLAPI_KEY_CMD_ROUTE) {
        key.kind = DisplayKey::Kind::Route;
        // The argument bits hold the routing key's cell.
        key.cell = static_cast<int>(command & BRLAPI_KEY_CMD_ARG_MASK);
        return key;
    }
    // Commands of any other block are not used and stay None.
    if (block != 0) return key;
    switch (command) {
    case BRLAPI_KEY_CMD_FWINLT:
        key.kind = DisplayKey::Kind::PanLeft;
        break;
    case BRLAPI_KEY_CMD_FWINRT:
        key.kind = DisplayKey::Kind::PanRight;
        break;
    case BRLAPI_KEY_CMD_LNUP:
        key.kind = DisplayKey::Kind::LineUp;
        break;
    case BRLAPI_KEY_CMD_LNDN:
        key.kind = DisplayKey::Kind::LineDown;
        break;
    case BRLAPI_KEY_CMD_HOME:
        key.kind = DisplayKey::Kind::Return;
        break;
    default:
        break;
    }
    return key;
}

DisplayKey SymbolKey(uint32_t keysym, Qt::KeyboardModifiers modifiers) {
    DisplayKey key;
    key.modifiers = modifiers;
    // Named keys are checked first and keep their fixed text, even with Control held.
    for (const NamedKey& named : kNamedKeys) {
        if (named.keysym == keysym) {
            key.kind = DisplayKey::Kind::Typed;
            key.qtKey = named.qtKey;
            key.text = QString::fromLatin1(named.text);
            return key;
        }
    }
    char32_t character = 0;
    if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff))
        character = keysym; // Latin-1 keysyms are the characters themselves
    else if ((keysym & 0xff000000u) == BRLAPI_KEY_SYM_UNICODE)
        character = keysym & 0x00ffffffu;
    // Control characters, values past the Unicode range and surrogate code points give None.
    if (character < 0x20 || character > 0x10ffff || (character >= 0xd800 && character < 0xe000))
        return key;
    key.kind = DisplayKey::Kind::Typed;
    key.text = QString::fromUcs4(&character, 1);
    // Qt names a letter key by its capital, other keys by their character.
    const QString upper = key.text.toUpper();
    // 'a' gives Qt key 'A'. A character whose capital is two characters, such as ß giving "SS",
    // keeps its own code.
    key.qtKey = upper.size() == 1 ? upper[0].unicode() : static_cast<int>(character);
    // With Control held, the key types no text.
    if (modifiers & Qt::ControlModifier) key.text.clear();
    return key;
}
} // namespace

DisplayKey DecodeBrlapiKey(uint64_t code) {
    // The code bits hold the command or symbol value; the modifier flags lie outside them and are
    // read from the full code.
    const uint32_t value = static_cast<uint32_t>(code & BRLAPI_KEY_CODE_MASK);
    switch (code & BRLAPI_KEY_TYPE_MASK) {
    case BRLAPI_KEY_TYPE_CMD:
        return CommandKey(value);
    case BRLAPI_KEY_TYPE_SYM:
        return SymbolKey(value, Modifiers(code));
    default:
        return {};
    }
}
