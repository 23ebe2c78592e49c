// BrlAPI key codes as the program acts on them: the server's commands and
// the display keyboard's key symbols.
#include "braille_display/display_key.h"

#include "testsupport/case_name.h"
#include "testsupport/qstring_printer.h"

#include <brlapi.h>
#include <gtest/gtest.h>

namespace {

using Kind = DisplayKey::Kind;

// One decoding expectation: cell is compared only for Route keys, and qtKey, text and modifiers
// only for Typed keys.
struct KeyCase {
    const char* name;
    uint64_t code;
    Kind kind;
    int cell;
    int qtKey;
    QString text;
    Qt::KeyboardModifiers modifiers;
};

// gtest prints a failing case by its name alone.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class DisplayKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DisplayKeyTest, Decodes) {
    const KeyCase& c = GetParam();
    const DisplayKey key = DecodeBrlapiKey(c.code);
    EXPECT_EQ(key.kind, c.kind);
    if (c.kind == Kind::Route) {
        EXPECT_EQ(key.cell, c.cell);
    }
    if (c.kind == Kind::Typed) {
        EXPECT_EQ(key.qtKey, c.qtKey);
        EXPECT_EQ(key.text, c.text);
        EXPECT_EQ(key.modifiers, c.modifiers);
    }
}

// Commands carry the command type flag; the key symbols in the cases below are given without it.
constexpr uint64_t Cmd(uint64_t command) {
    return BRLAPI_KEY_TYPE_CMD | command;
}

// Command arguments sit in the low bits, as with the cell of ROUTE|3. Key symbols name letters by
// their capital (0xe1 'á' gives 0xc1, Unicode 'ř' gives 0x158), while the text keeps the typed
// case. Control leaves no text. Surrogates, control characters and unused commands decode to None.
INSTANTIATE_TEST_SUITE_P(
    Brlapi, DisplayKeyTest,
    ::testing::Values(
        KeyCase{"route_cell_3", Cmd(BRLAPI_KEY_CMD_ROUTE | 3), Kind::Route, 3, 0, {}, {}},
        KeyCase{"route_cell_0", Cmd(BRLAPI_KEY_CMD_ROUTE), Kind::Route, 0, 0, {}, {}},
        KeyCase{"pan_left", Cmd(BRLAPI_KEY_CMD_FWINLT), Kind::PanLeft, 0, 0, {}, {}},
        KeyCase{"pan_right", Cmd(BRLAPI_KEY_CMD_FWINRT), Kind::PanRight, 0, 0, {}, {}},
        KeyCase{"line_up", Cmd(BRLAPI_KEY_CMD_LNUP), Kind::LineUp, 0, 0, {}, {}},
        KeyCase{"line_down", Cmd(BRLAPI_KEY_CMD_LNDN), Kind::LineDown, 0, 0, {}, {}},
        KeyCase{"home_returns_to_the_caret", Cmd(BRLAPI_KEY_CMD_HOME), Kind::Return, 0, 0, {}, {}},
        KeyCase{"unused_command", Cmd(BRLAPI_KEY_CMD_TOP), Kind::None, 0, 0, {}, {}},
        KeyCase{"unused_command_block", Cmd(BRLAPI_KEY_CMD_PASSDOTS | 3), Kind::None, 0, 0, {}, {}},
        KeyCase{"digit", 0x34, Kind::Typed, 0, Qt::Key_4, "4", Qt::NoModifier},
        KeyCase{"small_letter_is_named_by_its_capital", 0x61, Kind::Typed, 0, Qt::Key_A, "a",
                Qt::NoModifier},
        KeyCase{"latin1_letter", 0xe1, Kind::Typed, 0, 0xc1, "á", Qt::NoModifier},
        KeyCase{"unicode_czech_letter", BRLAPI_KEY_SYM_UNICODE | 0x159, Kind::Typed, 0, 0x158, "ř",
                Qt::NoModifier},
        KeyCase{"enter", 0xff0d, Kind::Typed, 0, Qt::Key_Return, "\r", Qt::NoModifier},
        KeyCase{"backspace", 0xff08, Kind::Typed, 0, Qt::Key_Backspace, "\b", Qt::NoModifier},
        KeyCase{"left_arrow_types_nothing", 0xff51, Kind::Typed, 0, Qt::Key_Left, "",
                Qt::NoModifier},
        KeyCase{"shifted_capital", BRLAPI_KEY_FLG_SHIFT | 0x41, Kind::Typed, 0, Qt::Key_A, "A",
                Qt::ShiftModifier},
        KeyCase{"control_letter_types_no_text", BRLAPI_KEY_FLG_CONTROL | 0x73, Kind::Typed, 0,
                Qt::Key_S, "", Qt::ControlModifier},
        KeyCase{"surrogate_is_ignored", BRLAPI_KEY_SYM_UNICODE | 0xd800, Kind::None, 0, 0, {}, {}},
        KeyCase{"control_character_is_ignored", 0x07, Kind::None, 0, 0, {}, {}}),
    CaseName());

} // namespace
