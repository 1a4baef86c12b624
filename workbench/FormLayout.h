// workbench/FormLayout.h: where the keys and the connector graphics stand, in
// the design's pixels, and the keys' tab order.
#pragma once

#include <array>

#include "workbench/Controls.h"
#include "workbench/Pictures.h"

namespace orbitula {

// Position, size and text look of one keypad key. The names and their order in kKeyLooks match
// KeypadKeys entry for entry.
struct TKeyLook {
    const char* Name;
    int Left;
    int Top;
    int Width;
    // 12 for the eight narrow 24-pixel keys in kKeyLooks, 11 for all the others.
    int Pixels;
    QRgb Colour;
};

// Four rows, at Top 54, 84, 108 and 138. On the left stand the narrow keys, or the two 48-wide z
// and c keys; from Left 112 stand the 46-wide keys. The fourth row has only four wide keys.
inline constexpr std::array<TKeyLook, 26> kKeyLooks = {{
    {"Butz", 8, 54, 48, 11, kGreen},         {"Butc", 56, 54, 48, 11, kBlue},
    {"Babs", 112, 54, 46, 11, kWindowText},  {"Bconj", 158, 54, 46, 11, kWindowText},
    {"Bre", 204, 54, 46, 11, kWindowText},   {"Bim", 249, 54, 46, 11, kWindowText},
    {"Bplus", 8, 84, 24, 12, kMaroon},       {"Bminus", 32, 84, 24, 12, kMaroon},
    {"Bmal", 56, 84, 24, 12, kMaroon},       {"Bdurch", 80, 84, 24, 12, kMaroon},
    {"Bsin", 112, 84, 46, 11, kRed},         {"Bcos", 158, 84, 46, 11, kRed},
    {"Btan", 204, 84, 46, 11, kRed},         {"Bcotan", 249, 84, 46, 11, kRed},
    {"Bhoch", 8, 108, 24, 12, kBlack},       {"Bklauf", 32, 108, 24, 12, kBlack},
    {"Bklzu", 56, 108, 24, 12, kBlack},      {"BKomma", 80, 108, 24, 12, kBlack},
    {"Bsinh", 112, 108, 46, 11, kRed},       {"Bcosh", 158, 108, 46, 11, kRed},
    {"Btanh", 204, 108, 46, 11, kRed},       {"Bcotanh", 249, 108, 46, 11, kRed},
    {"Bsqrt", 112, 138, 46, 11, kWindowText}, {"Bsqr", 158, 138, 46, 11, kWindowText},
    {"Bexp", 204, 138, 46, 11, kRed},        {"Bln", 249, 138, 46, 11, kRed},
}};

// A permutation of all 26 key names, each listed once. It does not follow where the keys stand;
// for example, Babs comes after Bsqr.
inline constexpr std::array<const char*, 26> kKeyTabOrder = {
    "Butz",  "Butc",   "Bsin", "Bcos",   "Btan",  "Bcotan", "Bsinh", "Bcosh", "Btanh",
    "Bcotanh", "Bhoch", "Bklauf", "Bklzu", "BKomma", "Bsqrt", "Bsqr",  "Babs",  "Bconj",
    "Bexp",  "Bln",    "Bre",  "Bplus",  "Bminus", "Bmal",  "Bdurch", "Bim",
};

// Shape entries are thin bars, 4 pixels wide or high. Image entries have Width and Height 0 and
// take their size from the arrow picture.
struct TConnectorLook {
    const char* Name;
    int Left;
    int Top;
    int Width;   // 0 for an arrow, which takes the picture's size
    int Height;
    // Every Shape entry in kConnectors has TArrow::Up; only the Image entries vary the direction.
    TArrow Arrow;
};

// In painting order, later over earlier.
inline constexpr std::array<TConnectorLook, 12> kConnectors = {{
    {"Shape1", 352, 50, 4, 265, TArrow::Up},
    {"Shape2", 264, 400, 89, 4, TArrow::Up},
    {"Shape3", 352, 59, 33, 4, TArrow::Up},
    {"Shape4", 328, 50, 25, 4, TArrow::Up},
    {"Image1", 338, 352, 0, 0, TArrow::Up},
    {"Image2", 368, 45, 0, 0, TArrow::Right},
    {"Image3", 338, 248, 0, 0, TArrow::Up},
    {"Image4", 319, 36, 0, 0, TArrow::Left},
    {"Shape5", 256, 424, 100, 4, TArrow::Up},
    {"Shape6", 352, 368, 4, 57, TArrow::Up},
    {"Image5", 319, 60, 0, 0, TArrow::Left},
    {"Shape7", 328, 74, 25, 4, TArrow::Up},
}};

}  // namespace orbitula
