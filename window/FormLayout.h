// window/FormLayout.h: where the keys and the connector graphics stand, in
// the design's pixels, and the keys' tab order. Rows name their key or view
// field through the compiler, so a misspelt name stops the build.
#pragma once

#include <array>
#include <cstddef>

#include "window/Controls.h"
#include "workbench/Keypad.h"
#include "window/ButtonArt.h"
#include "workbench/Workbench.h"

namespace orbitula {

// One key's place and look: Key indexes KeypadKeys, and Left, Top and Width are in the design's
// pixels, so each row's columns line up with its neighbours.
struct TKeyLook {
    std::size_t Key;  // index into KeypadKeys
    int Left;
    int Top;
    int Width;
    int Pixels;
    QRgb Colour;
    const char* Spoken;  // how a screen reader says the caption (UTF-8); null: the caption itself
};

// Rows share a Top of 54, 84, 108 or 138. The narrow keys are 24 wide at Left 8, 32, 56 and 80, so
// each ends where the next begins: Bplus spans 8 to 32, where Bminus starts. The wide keys are 46
// wide at 112, 158, 204 and 249.
inline constexpr std::array<TKeyLook, 26> kKeyLooks = {{
    {KeyIndex("Butz"), 8, 54, 48, 11, kGreen, nullptr},
    {KeyIndex("Butc"), 56, 54, 48, 11, kBlue, nullptr},
    {KeyIndex("Babs"), 112, 54, 46, 11, kWindowText, nullptr},
    {KeyIndex("Bconj"), 158, 54, 46, 11, kWindowText, nullptr},
    {KeyIndex("Bre"), 204, 54, 46, 11, kWindowText, nullptr},
    {KeyIndex("Bim"), 249, 54, 46, 11, kWindowText, nullptr},
    {KeyIndex("Bplus"), 8, 84, 24, 12, kMaroon, "plus"},
    {KeyIndex("Bminus"), 32, 84, 24, 12, kMaroon, "minus"},
    {KeyIndex("Bmal"), 56, 84, 24, 12, kMaroon, "mal"},
    {KeyIndex("Bdurch"), 80, 84, 24, 12, kMaroon, "geteilt durch"},
    {KeyIndex("Bsin"), 112, 84, 46, 11, kRed, nullptr},
    {KeyIndex("Bcos"), 158, 84, 46, 11, kRed, nullptr},
    {KeyIndex("Btan"), 204, 84, 46, 11, kRed, nullptr},
    {KeyIndex("Bcotan"), 249, 84, 46, 11, kRed, nullptr},
    {KeyIndex("Bhoch"), 8, 108, 24, 12, kBlack, "hoch"},
    {KeyIndex("Bklauf"), 32, 108, 24, 12, kBlack, "Klammer auf"},
    {KeyIndex("Bklzu"), 56, 108, 24, 12, kBlack, "Klammer zu"},
    {KeyIndex("BKomma"), 80, 108, 24, 12, kBlack, nullptr},  // said as its separator
    {KeyIndex("Bsinh"), 112, 108, 46, 11, kRed, nullptr},
    {KeyIndex("Bcosh"), 158, 108, 46, 11, kRed, nullptr},
    {KeyIndex("Btanh"), 204, 108, 46, 11, kRed, nullptr},
    {KeyIndex("Bcotanh"), 249, 108, 46, 11, kRed, nullptr},
    {KeyIndex("Bsqrt"), 112, 138, 46, 11, kWindowText, nullptr},
    {KeyIndex("Bsqr"), 158, 138, 46, 11, kWindowText, nullptr},
    {KeyIndex("Bexp"), 204, 138, 46, 11, kRed, nullptr},
    {KeyIndex("Bln"), 249, 138, 46, 11, kRed, nullptr},
}};

// Keyboard focus visits the keys in this order, which is independent of the order of kKeyLooks;
// each entry is an index into KeypadKeys.
inline constexpr std::array<std::size_t, 26> kKeyTabOrder = {
    KeyIndex("Butz"),  KeyIndex("Butc"),    KeyIndex("Bsin"),   KeyIndex("Bcos"),   KeyIndex("Btan"),
    KeyIndex("Bcotan"), KeyIndex("Bsinh"),  KeyIndex("Bcosh"),  KeyIndex("Btanh"),  KeyIndex("Bcotanh"),
    KeyIndex("Bhoch"), KeyIndex("Bklauf"),  KeyIndex("Bklzu"),  KeyIndex("BKomma"), KeyIndex("Bsqrt"),
    KeyIndex("Bsqr"),  KeyIndex("Babs"),    KeyIndex("Bconj"),  KeyIndex("Bexp"),   KeyIndex("Bln"),
    KeyIndex("Bre"),   KeyIndex("Bplus"),   KeyIndex("Bminus"), KeyIndex("Bmal"),   KeyIndex("Bdurch"),
    KeyIndex("Bim"),
};

// Every key once in each table.
consteval bool EachKeyOnce(auto keyOf, const auto& rows)
{
    // There is one counter per keypad key. A keyOf result at or past KeypadKeys.size() indexes
    // outside the array during constant evaluation, which stops the build as well.
    std::array<int, KeypadKeys.size()> seen{};
    for (const auto& row : rows) ++seen[keyOf(row)];
    // A duplicated key (count 2) and a missing key (count 0) both fail the check.
    for (int n : seen) {
        if (n != 1) return false;
    }
    return true;
}
// Each table gets a lambda that takes its key index from a row, so one check serves the look rows
// and the plain index list.
static_assert(EachKeyOnce([](const TKeyLook& look) { return look.Key; }, kKeyLooks));
static_assert(EachKeyOnce([](std::size_t key) { return key; }, kKeyTabOrder));

// One bar or arrow. A bar gives both sizes, for example Shape1 is 4 wide and 265 high, a vertical
// bar. Visible points to a member of TViewFields, so the form can read each connector's flag from
// the view fields by this pointer.
struct TConnectorLook {
    const char* Name;
    int Left;
    int Top;
    int Width;   // 0 for an arrow, which takes the picture's size
    int Height;
    TArrow Arrow;
    bool TViewFields::*Visible;  // null: always shown
};

// In painting order, later over earlier.
inline constexpr std::array<TConnectorLook, 12> kConnectors = {{
    {"Shape1", 352, 50, 4, 265, TArrow::Up, &TViewFields::Shape1Visible},
    {"Shape2", 264, 400, 89, 4, TArrow::Up, nullptr},
    {"Shape3", 352, 59, 33, 4, TArrow::Up, &TViewFields::Shape3Visible},
    {"Shape4", 328, 50, 25, 4, TArrow::Up, &TViewFields::Shape4Visible},
    {"Image1", 338, 352, 0, 0, TArrow::Up, nullptr},
    {"Image2", 368, 45, 0, 0, TArrow::Right, &TViewFields::Image2Visible},
    {"Image3", 338, 248, 0, 0, TArrow::Up, &TViewFields::Image3Visible},
    {"Image4", 319, 36, 0, 0, TArrow::Left, &TViewFields::Image4Visible},
    {"Shape5", 256, 424, 100, 4, TArrow::Up, nullptr},
    {"Shape6", 352, 368, 4, 57, TArrow::Up, nullptr},
    {"Image5", 319, 60, 0, 0, TArrow::Left, &TViewFields::Image5Visible},
    {"Shape7", 328, 74, 25, 4, TArrow::Up, &TViewFields::Shape7Visible},
}};

}  // namespace orbitula
