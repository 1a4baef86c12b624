// The lists as a table: the cells cut from the entries, and the table's text forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "workbench/SequenceTable.h"

namespace orbitula {
namespace {

using Entries = std::vector<std::u16string>;

// The initial entry, a negative imaginary part, an exponent with " (sehr groß)".
const Entries kCommaEntries = {u"z0 = 0 + i*0", u"z1 = 0,2 + i* (-0,8)",
                               u"z2 = -2,4845696669589E24 + i* 2,00768725175504E25"};
// The " (sehr groß)" mark on a large modulus must not reach the |z| cell, as the tables below
// show.
const Entries kCommaModuli = {u"|z0| = 0", u"|z1| = 0,824621125123532",
                              u"|z2| = 2,02300246296425E25 (sehr gro\u00DF)"};
// The same orbit as the comma lists, written with the point separator.
const Entries kPointEntries = {u"z0 = 0 + i*0", u"z1 = 0.2 + i* (-0.8)",
                               u"z2 = -2.4845696669589E24 + i* 2.00768725175504E25"};
const Entries kPointModuli = {u"|z0| = 0", u"|z1| = 0.824621125123532",
                              u"|z2| = 2.02300246296425E25 (sehr gro\u00DF)"};
// What the lists hold when the modulus of the typed start value overflows.
const Entries kStartOnly = {u"z0 = 1E3000 + i* (-0,5)"};

TEST(SequenceTable, TsvAndCsvUnderBothSeparators)
{
    struct Row {
        const char* name;
        char16_t separator;
        Entries entries, moduli;
        std::string tsv, csv;
    };
    // The CSV delimiter follows the separator: ';' under a comma, ',' under a point. The TSV is
    // the same tab form under both.
    const Row rows[] = {
        {"comma", u',', kCommaEntries, kCommaModuli,
         "n\tRe(z)\tIm(z)\t|z|\n"
         "0\t0\t0\t0\n"
         "1\t0,2\t-0,8\t0,824621125123532\n"
         "2\t-2,4845696669589E24\t2,00768725175504E25\t2,02300246296425E25\n",
         "n;Re(z);Im(z);|z|\n"
         "0;0;0;0\n"
         "1;0,2;-0,8;0,824621125123532\n"
         "2;-2,4845696669589E24;2,00768725175504E25;2,02300246296425E25\n"},
        {"point", u'.', kPointEntries, kPointModuli,
         "n\tRe(z)\tIm(z)\t|z|\n"
         "0\t0\t0\t0\n"
         "1\t0.2\t-0.8\t0.824621125123532\n"
         "2\t-2.4845696669589E24\t2.00768725175504E25\t2.02300246296425E25\n",
         "n,Re(z),Im(z),|z|\n"
         "0,0,0,0\n"
         "1,0.2,-0.8,0.824621125123532\n"
         "2,-2.4845696669589E24,2.00768725175504E25,2.02300246296425E25\n"},
        {"start entry without modulus entry", u',', kStartOnly, {},
         "n\tRe(z)\tIm(z)\t|z|\n0\t1E3000\t-0,5\t\n",
         "n;Re(z);Im(z);|z|\n0;1E3000;-0,5;\n"},
        {"empty lists", u',', {}, {}, "n\tRe(z)\tIm(z)\t|z|\n", "n;Re(z);Im(z);|z|\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The header row is always written. The start-only row gets an empty |z| cell with its
        // delimiter still present, and empty lists give the header alone.
        const auto table = SequenceRows(row.entries, row.moduli);
        EXPECT_EQ(SequenceTsv(table), row.tsv);
        EXPECT_EQ(SequenceCsv(table, row.separator), row.csv);
    }
}

TEST(SequenceTable, RowsKeepTheEntriesAndTheirNumbers)
{
    // After a formula edit the numbering starts again at 0; n is read, not counted.
    const auto rows = SequenceRows({u"z7 = 1 + i* 0", u"z8 = 2 + i* 0"}, {u"|z7| = 1"});
    ASSERT_EQ(rows.size(), 2u);
    // N is the text after "z", so "z7" gives "7" whatever position the entry holds.
    EXPECT_EQ(rows[0].N, u"7");
    EXPECT_EQ(rows[1].N, u"8");
    EXPECT_EQ(rows[1].Entry, u"z8 = 2 + i* 0");
    EXPECT_FALSE(rows[1].ModulusEntry.has_value());
    EXPECT_EQ(rows[1].Modulus, u"");
}

TEST(SequenceTable, CsvQuotesWhatWouldSplitAField)
{
    // No entry of the workbench needs it; an entry in another form keeps its
    // cells intact all the same.
    const auto rows = SequenceRows({u"z0 = a,b\"c + i* x\ny"}, {u"|z0| = ;"});
    // Cells holding the delimiter, a quote or a newline are quoted and inner quotes doubled. Under
    // the point separator the delimiter is ',', so ";" stays bare.
    EXPECT_EQ(SequenceCsv(rows, u'.'), "n,Re(z),Im(z),|z|\n0,\"a,b\"\"c\",\"x\ny\",;\n");
    // Under the comma separator ';' delimits, so the modulus cell ";" is quoted too.
    EXPECT_EQ(SequenceCsv(rows, u','), "n;Re(z);Im(z);|z|\n0;\"a,b\"\"c\";\"x\ny\";\";\"\n");
}

TEST(SequenceTable, HtmlNumberCellsCarryTheirValueWithAPoint)
{
    const std::string html = SequenceHtml(SequenceRows(kCommaEntries, kCommaModuli), u',');
    // Each number cell carries its value with a point in sdval and x:num, plus sdnum 1033. Only
    // the displayed text uses the comma, as in -0,8.
    const std::string value = "\" sdnum=\"1033;\" x:num=\"";
    // The n column is a number cell as well: row 1 gives sdval "1".
    for (const std::string& cell : {"<td sdval=\"1" + value + "1\" align=\"right\">1</td>",
                             "<td sdval=\"-0.8" + value + "-0.8\" align=\"right\">-0,8</td>",
                             "<td sdval=\"0.824621125123532" + value + "0.824621125123532\" align=\"right\">"
                             "0,824621125123532</td>",
                             "<td sdval=\"2.02300246296425E25" + value + "2.02300246296425E25\" align=\"right\">"
                             "2,02300246296425E25</td>"}) {
        EXPECT_NE(html.find(cell), std::string::npos) << cell;
    }
    EXPECT_NE(html.find("<tr><th>n</th><th>Re(z)</th><th>Im(z)</th><th>|z|</th></tr>"), std::string::npos);
    EXPECT_NE(html.find("charset=utf-8"), std::string::npos);

    // Beyond a double, or no number at all: a text cell; a missing one: empty.
    const std::string start = SequenceHtml(SequenceRows(kStartOnly, {}), u',');
    // 1E3000 exceeds the double range, so it becomes a text cell marked "@" with no sdval. The
    // missing modulus gives an empty cell.
    EXPECT_NE(start.find("<tr><td sdval=\"0" + value + "0\" align=\"right\">0</td><td sdnum=\"1033;0;@\">1E3000</td>"
                         "<td sdval=\"-0.5" + value + "-0.5\" align=\"right\">-0,5</td><td></td></tr>"),
              std::string::npos)
        << start;
    // Text that is no number is HTML-escaped into a text cell. 1E-400 lies below the smallest
    // double, so it is text as well.
    const std::string odd = SequenceHtml(SequenceRows({u"z0 = <b>&1.5 + i* 1E-400"}, {}), u',');
    EXPECT_NE(odd.find("<td sdnum=\"1033;0;@\">&lt;b&gt;&amp;1.5</td><td sdnum=\"1033;0;@\">1E-400</td>"),
              std::string::npos);
}

}  // namespace
}  // namespace orbitula
