/*
 * Renders the strip band by band and feeds each band to a Writer. JsonWriter writes the steps
 * array as bands arrive. ImageWriter turns outcomes into PGM grey rows or PNG RGB rows and adds
 * the legend band after the last one. With --periods a single RenderPeriods pass gives steps and
 * periods for the whole picture, written as one band. WritePicture sends the result to the given
 * stream or to a TOutputFile, which is committed only when writing succeeded.
 */
#include "cli/PictureOutput.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/Json.h"
#include "cli/LegendBand.h"
#include "cli/OutputFile.h"
#include "cli/PngStream.h"
#include "escape/Period.h"

namespace orbitula::cli {

namespace {

// Pixels computed and written at a time: a few megabytes whatever the size.
constexpr long kBandPixels = 1L << 18;

// One picture's output, fed band after band from the top.
class Writer {
public:
    virtual ~Writer() = default;
    // Band receives rows times the strip's columns outcomes, row by row, with moduli alongside.
    // JsonWriter ignores the moduli, and the periods path passes null for them.
    virtual void Band(const TOutcome* outcomes, const double* moduli, int rows) = 0;
    virtual void Finish() = 0;
};

class JsonWriter : public Writer {
public:
    JsonWriter(std::ostream& out, const TPixelGrid& grid, const TStrip& strip, int nmax) : m_out(out), m_strip(strip)
    {
        // Writes the pixel number texts of the selected range as a JSON array of strings.
        auto texts = [&out](const std::vector<std::u16string>& list, int first, int end) {
            out << '[';
            for (int i = first; i < end; ++i) {
                out << (i > first ? "," : "") << JsonString(list[static_cast<std::size_t>(i)]);
            }
            out << ']';
        };
        out << "{\"columns\":";
        texts(grid.Columns, strip.ColumnBegin, strip.ColumnEnd);
        out << ",\"rows\":";
        texts(grid.Rows, strip.RowBegin, strip.RowEnd);
        // The header is written in the constructor, so step rows can be streamed as bands arrive
        // and Finish only has to close the object.
        out << ",\"nmax\":" << nmax << ",\"steps\":[";
    }
    void Band(const TOutcome* outcomes, const double*, int rows) override
    {
        for (int y = 0; y < rows; ++y, ++m_row) {
            // m_row counts rows across every band, so only the very first row lacks a leading
            // comma.
            m_out << (m_row ? ",[" : "[");
            for (int x = 0; x < m_strip.Columns(); ++x) {
                if (x) m_out << ',';
                const TOutcome o = outcomes[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_strip.Columns()) +
                                            static_cast<std::size_t>(x)];
                // Inside points are written as null, a failed step as -1 and an escaped point as
                // its escape step.
                if (o.IsInside()) m_out << "null";
                else if (o.IsFailed()) m_out << "-1";
                else m_out << o.Step();
            }
            m_out << ']';
        }
    }
    void Finish() override
    {
        m_out << ']';
        if (Periods) {
            m_out << ",\"periods\":[";
            // The periods are laid out with the strip's width and with the row count Band has
            // reached.
            for (int y = 0; y < m_row; ++y) {
                m_out << (y ? ",[" : "[");
                for (int x = 0; x < m_strip.Columns(); ++x) {
                    const int p = (*Periods)[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_strip.Columns()) +
                                             static_cast<std::size_t>(x)];
                    m_out << (x ? "," : "");
                    // A period of 0 or less means none was found and is written as null.
                    if (p > 0) m_out << p;
                    else m_out << "null";
                }
                m_out << ']';
            }
            m_out << ']';
        }
        m_out << "}\n";
    }

    /// The period per pixel of the whole picture (0: none), written after the steps.
    const std::vector<int>* Periods = nullptr;

private:
    std::ostream& m_out;
    TStrip m_strip;
    int m_row = 0;
};

// Rows of colours, as grey bytes (PGM) or RGB triples (PNG).
class ImageWriter : public Writer {
public:
    /// legend: the band under the whole picture, of which the strip's columns
    /// follow its rows (null: none, or the strip ends above the last row).
    ImageWriter(std::ostream& out, PictureFormat format, const TStrip& strip, int nmax, const TColourScheme& colours,
                const std::string& viewText, std::unique_ptr<TLegendBand> legend)
        : m_out(out), m_strip(strip), m_columns(strip.Columns()), m_nmax(nmax), m_colours(colours),
          m_grey(format == PictureFormat::Pgm), m_legend(std::move(legend))
    {
        // One row buffer serves every row: one byte per column for PGM, three for PNG.
        m_row.resize(static_cast<std::size_t>(m_columns) * (m_grey ? 1 : 3));
        // The header's height includes the legend rows, because the file states its final size
        // before any pixel.
        const int rows = strip.Rows() + (m_legend ? m_legend->Rows() : 0);
        // Writes a binary PGM header: P5, the width and height, and 255 as the largest grey.
        if (m_grey) out << "P5\n" << m_columns << ' ' << rows << "\n255\n";
        else m_png = std::make_unique<TPngStream>(out, m_columns, rows, ViewTextKey, viewText);
    }
    void Band(const TOutcome* outcomes, const double* moduli, int rows) override
    {
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < m_columns; ++x) {
                const std::size_t at =
                    static_cast<std::size_t>(y) * static_cast<std::size_t>(m_columns) + static_cast<std::size_t>(x);
                const std::uint32_t rgb = OutcomeRgb(m_colours, outcomes[at], moduli[at], m_nmax);
                if (m_grey) {
                    // The grey byte is the colour's low, blue byte; a PGM always uses the grey
                    // palette.
                    m_row[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(rgb);
                } else {
                    std::uint8_t* p = &m_row[3 * static_cast<std::size_t>(x)];
                    p[0] = static_cast<std::uint8_t>(rgb >> 16);
                    p[1] = static_cast<std::uint8_t>(rgb >> 8);
                    p[2] = static_cast<std::uint8_t>(rgb);
                }
            }
            WriteRow();
        }
    }
    void Finish() override
    {
        if (m_legend) {
            // The legend is built for the whole picture's width. Each band row is drawn whole and
            // then the strip's columns are cut from it, so strips placed side by side line up.
            std::vector<std::uint8_t> whole(3 * static_cast<std::size_t>(m_legend->Columns()));
            for (int y = 0; y < m_legend->Rows(); ++y) {
                m_legend->Row(y, whole.data());
                for (int x = 0; x < m_columns; ++x) {
                    const std::uint8_t* from = &whole[3 * static_cast<std::size_t>(m_strip.ColumnBegin + x)];
                    // For PGM the legend pixel's green byte becomes its grey.
                    if (m_grey) m_row[static_cast<std::size_t>(x)] = from[1];
                    else std::copy(from, from + 3, &m_row[3 * static_cast<std::size_t>(x)]);
                }
                WriteRow();
            }
        }
        // PNG needs Finish to end its stream, while a PGM has nothing after its last row.
        if (m_png) m_png->Finish();
    }

private:
    void WriteRow()
    {
        if (m_png) m_png->WriteRow(m_row.data());
        else m_out.write(reinterpret_cast<const char*>(m_row.data()), static_cast<std::streamsize>(m_row.size()));
    }

    std::ostream& m_out;
    TStrip m_strip;
    int m_columns;
    int m_nmax;
    TColourScheme m_colours;
    bool m_grey;
    std::unique_ptr<TLegendBand> m_legend;
    std::vector<std::uint8_t> m_row;
    std::unique_ptr<TPngStream> m_png;
};

void Render(const TEscapeIteration& iteration, const TStrip& strip, int threads, Writer& writer)
{
    // Band height is kBandPixels divided by the strip's width, clamped to 1 and to the strip's
    // rows. A 400x400 strip fits in one band of 400 rows, and a strip over 262144 columns wide
    // goes one row at a time.
    const long bandRows = std::clamp<long>(kBandPixels / strip.Columns(), 1, strip.Rows());
    const std::size_t band = static_cast<std::size_t>(bandRows) * static_cast<std::size_t>(strip.Columns());
    std::vector<TOutcome> outcomes(band);
    // The buffers are sized once for a full band and reused; the last band may fill fewer rows.
    std::vector<double> moduli(band, 0.0);
    for (int row = strip.RowBegin; row < strip.RowEnd; row += static_cast<int>(bandRows)) {
        TStrip part = strip;
        part.RowBegin = row;
        part.RowEnd = std::min(strip.RowEnd, row + static_cast<int>(bandRows));
        RenderStrip(iteration, part, threads, outcomes.data(), moduli.data());
        writer.Band(outcomes.data(), moduli.data(), part.Rows());
    }
    writer.Finish();
}

void WriteWhole(std::ostream& to, const PictureOptions& o, const TEscapeIteration& iteration, const TStrip& strip,
                const TViewDescription& view)
{
    const TPictureRequest& request = o.Request;
    if (o.Periods) {
        // One pass gives both: the steps are the engine's to the pixel.
        const TPeriodPicture both = RenderPeriods(request, o.Threads);
        std::vector<TOutcome> outcomes;
        std::vector<int> each;
        outcomes.reserve(both.Pixels.size());
        each.reserve(both.Pixels.size());
        for (const TPeriodOutcome& pixel : both.Pixels) {
            outcomes.push_back(pixel.Outcome);
            each.push_back(pixel.Period);
        }
        JsonWriter json(to, request.Grid, strip, request.Nmax);
        // All rows go in as one band, with no moduli because JSON does not use them.
        json.Band(outcomes.data(), nullptr, both.Rows);
        // Periods must be set before Finish, which writes them after the steps.
        json.Periods = &each;
        json.Finish();
        to.flush();
        return;
    }
    std::unique_ptr<Writer> writer;
    if (o.Format == PictureFormat::Json) {
        writer = std::make_unique<JsonWriter>(to, request.Grid, strip, request.Nmax);
    } else {
        std::unique_ptr<TLegendBand> band;
        // The legend is added only when this strip reaches the picture's last row.
        if (o.Legend && strip.RowEnd == o.Rows) {
            band = std::make_unique<TLegendBand>(o.Columns, request.Nmax, o.Colours);
        }
        writer = std::make_unique<ImageWriter>(to, o.Format, strip, request.Nmax, o.Colours, ViewText(view),
                                               std::move(band));
    }
    Render(iteration, strip, o.Threads, *writer);
    to.flush();
}

}  // namespace

void WritePicture(std::ostream& out, const PictureOptions& options, const TEscapeIteration& iteration,
                  const TStrip& strip, const TViewDescription& view)
{
    // Without --output the picture goes straight to out, with no temporary file.
    if (!options.Output) {
        WriteWhole(out, options, iteration, strip, view);
        return;
    }
    TOutputFile file(*options.Output, options.Replace);
    try {
        WriteWhole(file.Stream(), options, iteration, strip, view);
    } catch (const std::runtime_error&) {
        throw FileError{file.WriteFailure()};
    }
    // A stream left in a failed state means some bytes were lost. The check comes before Commit,
    // so an incomplete file never takes the target's place.
    if (!file.Stream()) throw FileError{file.WriteFailure()};
    file.Commit();
}

}  // namespace orbitula::cli
