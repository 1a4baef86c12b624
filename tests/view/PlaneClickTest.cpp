// What a click types: the c-plane puts the orbit's start back into the z
// fields only where they hold other texts, and always before the c fields.
#include <gtest/gtest.h>

#include <string>

#include "view/PlaneClick.h"

namespace orbitula {
namespace {

TEST(PlaneClick, CPlaneTypesTheStartOnlyWhereTheZFieldsLeftIt)
{
    const TOrbitStart start{u"0,5", u"-1"};
    struct TCase {
        const char* Name;
        std::u16string ZRe, ZIm;
        TFieldEdits Expected;
    };
    const TCase cases[] = {
        {"fields at the start", u"0,5", u"-1", {{TField::Edit3, u"0,25"}, {TField::Edit4, u"0,1"}}},
        {"after transfers",
         u"0,31",
         u"-0,7",
         {{TField::Edit1, u"0,5"}, {TField::Edit2, u"-1"}, {TField::Edit3, u"0,25"}, {TField::Edit4, u"0,1"}}},
        {"one field moved",
         u"0,5",
         u"-1,0",
         {{TField::Edit2, u"-1"}, {TField::Edit3, u"0,25"}, {TField::Edit4, u"0,1"}}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(CPlaneClick(c.ZRe, c.ZIm, start, u"0,25", u"0,1"), c.Expected) << c.Name;
    }
}

TEST(PlaneClick, ZPlaneTypesThePixelIntoTheZFields)
{
    EXPECT_EQ(ZPlaneClick(u"1E-5", u"-2"), (TFieldEdits{{TField::Edit1, u"1E-5"}, {TField::Edit2, u"-2"}}));
}

}  // namespace
}  // namespace orbitula
