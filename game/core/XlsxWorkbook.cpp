/*
 * Reads the first worksheet of an .xlsx package into a map of cell texts. The constructor opens
 * the zip, and firstSheet then follows the package's own links: the workbook part lists the
 * sheets, the relationships part turns a sheet's id into a part name, and the shared strings are
 * loaded before the cells that index into them. Parts are fetched by readPart, or by tryReadPart
 * where absence is allowed, and parsed by parseXml. Broken input ends in a std::runtime_error that
 * names the file.
 */
#include "game/core/XlsxWorkbook.h"

#include <fmt/format.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

// Largest sheet Excel itself can hold; references past it are not cell references.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

// Workbooks from some writers prefix every element ("x:sheet"); compare without the prefix.
std::string_view localName(const char* name) {
    std::string_view n(name);
    auto colon = n.find(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

// Gives the first matching element, or a null node when there is none. pugixml lets a null node be
// searched and read like an empty one, so callers chain lookups without testing each step.
pugi::xml_node child(pugi::xml_node node, std::string_view name) {
    for (pugi::xml_node c : node.children())
        if (c.type() == pugi::node_element && localName(c.name()) == name) return c;
    return {};
}

std::vector<pugi::xml_node> children(pugi::xml_node node, std::string_view name) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c : node.children())
        if (c.type() == pugi::node_element && localName(c.name()) == name) out.push_back(c);
    return out;
}

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Encodes one code as one, two or three bytes, which is enough up to 0xFFFF, the most that the
// four hex digits read by unescapeText can hold. For example, 0xE9 becomes the bytes C3 A9.
void appendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Spreadsheet text stores characters XML cannot carry as _xHHHH_ (a literal "_x" is _x005F_x).
std::string unescapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        unsigned code = 0;
        // An escape is seven characters long, as in "_x000A_": the x is at offset 1, the hex
        // digits are at 2 to 5 and the closing underscore is at 6. The length test comes first so
        // that those offsets stay inside the text.
        if (text[i] == '_' && i + 7 <= text.size() && text[i + 1] == 'x' && text[i + 6] == '_') {
            auto hex = text.substr(i + 2, 4);
            auto [end, ec] = std::from_chars(hex.data(), hex.data() + 4, code, 16);
            // All four characters must be hex digits; "_x12G4_" stops at the G and is copied
            // through as ordinary text.
            if (ec == std::errc() && end == hex.data() + 4) {
                appendUtf8(out, code);
                // Moves past the whole escape without looking at the result again. "_x005F_x000A_"
                // therefore yields an underscore followed by the plain text "x000A_", not a line
                // feed.
                i += 7;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// Text of a string item (<si> or <is>): its own <t>, or its rich-text runs <r><t> joined.
// Phonetic hints (<rPh>) are not part of the text.
std::string itemText(pugi::xml_node item) {
    std::string out;
    for (pugi::xml_node c : item.children()) {
        if (c.type() != pugi::node_element) continue;
        auto name = localName(c.name());
        if (name == "t") {
            out += c.child_value();
        } else if (name == "r") {
            out += child(c, "t").child_value();
        }
    }
    return unescapeText(out);
}

// "AA12" -> (12, 27); throws when `ref` is not a cell reference.
std::pair<int, int> parseCellRef(std::string_view ref, const std::string& where) {
    size_t i = 0;
    while (i < ref.size() && std::isalpha(static_cast<unsigned char>(ref[i]))) ++i;
    int column = XlsxWorkbook::columnIndex(std::string(ref.substr(0, i)));
    int row = 0;
    auto digits = ref.substr(i);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), row);
    // Rejects every incomplete form: "12" has no letters, so the column is 0; "AA" has no digits
    // to read; "A1B" leaves a character over; and row 0 does not exist.
    if (column == 0 || ec != std::errc() || end != digits.data() + digits.size() || row < 1 ||
        row > kMaxRows)
        throw std::runtime_error(fmt::format("bad cell reference \"{}\" in {}", ref, where));
    return {row, column};
}

pugi::xml_document parseXml(const std::string& text, const std::string& part,
                            const std::string& file) {
    pugi::xml_document doc;
    // Keep whitespace-only text: a cell may hold just spaces.
    auto result = doc.load_buffer(text.data(), text.size(),
                                  pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result)
        throw std::runtime_error(fmt::format("unreadable XML in {} of {}: {} at offset {}", part,
                                             file, result.description(), result.offset));
    return doc;
}

// A relationship target is relative to the xl/ folder unless it starts with "/".
std::string partName(std::string_view target) {
    // Zip entry names carry no leading slash, so an absolute target just loses its own. The loop
    // below then resolves the dots: "../media/a.xml" becomes "xl/../media/a.xml" and ends as
    // "media/a.xml".
    std::string path =
        target.starts_with('/') ? std::string(target.substr(1)) : "xl/" + std::string(target);
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        std::string piece = path.substr(start, slash - start);
        if (piece == "..") {
            // A ".." with nothing left to remove is ignored, so the name cannot climb above the
            // package root.
            if (!parts.empty()) parts.pop_back();
        } else if (!piece.empty() && piece != ".") {
            parts.push_back(piece);
        }
        start = slash + 1;
    }
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

struct Relationship {
    std::string type;
    std::string part;
};

// Maps each relationship id to its type and resolved part name. The strings are copies, so the map
// outlives the document. If an id occurs twice, the later entry replaces the earlier one.
std::map<std::string, Relationship> readRelationships(const pugi::xml_document& doc) {
    std::map<std::string, Relationship> out;
    for (pugi::xml_node rel : children(child(doc, "Relationships"), "Relationship")) {
        // An external target lies outside the package, so there is no part to look up for it.
        if (std::string_view(rel.attribute("TargetMode").value()) == "External") continue;
        out[rel.attribute("Id").value()] = {rel.attribute("Type").value(),
                                            partName(rel.attribute("Target").value())};
    }
    return out;
}

// The r:id of a <sheet>, whatever prefix the workbook gave the relationships namespace.
std::string sheetRelationId(pugi::xml_node sheet) {
    for (pugi::xml_attribute a : sheet.attributes()) {
        std::string_view name = a.name();
        // The colon is required so that the sheet's unprefixed attributes, such as sheetId, are
        // not taken for the relationship id.
        if (name.find(':') != std::string_view::npos && localName(a.name()) == "id")
            return a.value();
    }
    return {};
}

}  // namespace

// Returns a reference either into the map or to one shared empty string, so it must not be kept
// after the sheet or that cell is gone.
const std::string& XlsxSheet::text(int row, int column) const {
    static const std::string empty;
    auto it = cells.find({row, column});
    return it == cells.end() ? empty : it->second;
}

void XlsxWorkbook::Closer::operator()(zip* archive) const {
    // Opened read-only: discarding never writes to the spreadsheet.
    zip_discard(archive);
}

XlsxWorkbook::XlsxWorkbook(const std::string& file) : file_(file) {
    // When opening fails there is no archive to ask for a message, only this code. It is turned
    // into text through a temporary zip_error_t, and the text is copied before that object is
    // released.
    int error = 0;
    zip* archive = zip_open(file.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        std::string why = zip_error_strerror(&ze);
        zip_error_fini(&ze);
        throw std::runtime_error(fmt::format("{} is not a spreadsheet: {}", file, why));
    }
    archive_.reset(archive);
}

XlsxWorkbook::~XlsxWorkbook() = default;

std::optional<std::string> XlsxWorkbook::tryReadPart(const std::string& name) const {
    // Part names in a package are case-insensitive.
    zip_int64_t index = zip_name_locate(archive_.get(), name.c_str(), ZIP_FL_NOCASE);
    // A part that is absent gives nullopt, while one that is present but unreadable throws.
    // firstSheet relies on the difference to treat the shared strings as optional.
    if (index < 0) return std::nullopt;
    zip_file_t* entry = zip_fopen_index(archive_.get(), static_cast<zip_uint64_t>(index), 0);
    if (entry == nullptr)
        throw std::runtime_error(
            fmt::format("cannot read {} of {}: {}", name, file_, zip_strerror(archive_.get())));
    std::string out;
    char buffer[16384];
    zip_int64_t got = 0;
    while ((got = zip_fread(entry, buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<size_t>(got));
    // The message belongs to the open entry, so it is copied before the entry is closed. Closing
    // comes before the throw so that a failed read does not leak it.
    std::string why = got < 0 ? zip_file_strerror(entry) : "";
    zip_fclose(entry);
    if (got < 0)
        throw std::runtime_error(fmt::format("cannot read {} of {}: {}", name, file_, why));
    return out;
}

std::string XlsxWorkbook::readPart(const std::string& name) const {
    auto text = tryReadPart(name);
    if (!text) throw std::runtime_error(fmt::format("{} is not a spreadsheet: no {}", file_, name));
    return *text;
}

int XlsxWorkbook::columnIndex(const std::string& letters) {
    // Three letters are enough for the last column, "XFD" = 16384, and the limit also keeps the
    // sum below from overflowing.
    if (letters.empty() || letters.size() > 3) return 0;
    int index = 0;
    for (char ch : letters) {
        char up = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (up < 'A' || up > 'Z') return 0;
        // Base 26 with digits 1 to 26 and no zero: "AA" gives 1, then 1 * 26 + 1 = 27.
        index = index * 26 + (up - 'A' + 1);
    }
    return index <= kMaxColumns ? index : 0;
}

std::string XlsxWorkbook::numberText(const std::string& stored) {
    double value = 0;
    const char* first = stored.data();
    const char* last = first + stored.size();
    auto [end, ec] = std::from_chars(first, last, value);
    // Text that is not wholly a number, or is out of range, is returned untouched. The isfinite
    // test is needed because from_chars also accepts "inf" and "nan".
    if (ec != std::errc() || end != last || !std::isfinite(value)) return stored;
    // Whole values lose their fraction and exponent, so "3.0" becomes "3" and "1E3" becomes
    // "1000". Zero is handled apart because "-0" would otherwise keep its sign.
    if (value == std::trunc(value)) return value == 0 ? "0" : fmt::format("{:.0f}", value);
    // The default format picks the fewest digits that read back to the same double, so
    // "0.10000000000000001" becomes "0.1".
    return fmt::format("{}", value);
}

XlsxSheet XlsxWorkbook::firstSheet() const {
    const std::string workbookPart = "xl/workbook.xml";
    const std::string relsPart = "xl/_rels/workbook.xml.rels";
    auto workbook = parseXml(readPart(workbookPart), workbookPart, file_);
    auto rels = readRelationships(parseXml(readPart(relsPart), relsPart, file_));

    std::string sheetPart;
    for (pugi::xml_node sheet : children(child(child(workbook, "workbook"), "sheets"), "sheet")) {
        auto rel = rels.find(sheetRelationId(sheet));
        // Chart sheets sit in the same list; the table is on the first real worksheet.
        if (rel != rels.end() && endsWith(rel->second.type, "/worksheet")) {
            sheetPart = rel->second.part;
            break;
        }
    }
    if (sheetPart.empty()) throw std::runtime_error(file_ + " has no worksheet");

    // The usual name serves when no relationship gives another. If the part does not exist, the
    // list stays empty, and that matters only once a cell refers to a shared string.
    std::string stringsPart = "xl/sharedStrings.xml";
    for (const auto& [id, rel] : rels)
        if (endsWith(rel.type, "/sharedStrings")) stringsPart = rel.part;
    std::vector<std::string> strings;
    if (auto text = tryReadPart(stringsPart)) {
        auto doc = parseXml(*text, stringsPart, file_);
        // Empty items are stored too, because cells refer to strings by their position in this
        // list.
        for (pugi::xml_node si : children(child(doc, "sst"), "si")) strings.push_back(itemText(si));
    }

    auto doc = parseXml(readPart(sheetPart), sheetPart, file_);
    pugi::xml_node worksheet = child(doc, "worksheet");
    if (!worksheet)
        throw std::runtime_error(fmt::format("{} of {} is not a worksheet", sheetPart, file_));
    const std::string where = sheetPart + " of " + file_;

    XlsxSheet out;
    int maxRow = 0;
    int maxColumn = 0;
    int rowNumber = 0;
    for (pugi::xml_node row : children(child(worksheet, "sheetData"), "row")) {
        // Row and cell references are optional: without one, the next position is meant.
        rowNumber = row.attribute("r") ? row.attribute("r").as_int() : rowNumber + 1;
        // A row attribute that is not a number reads as 0 and is caught here along with values out
        // of range.
        if (rowNumber < 1 || rowNumber > kMaxRows)
            throw std::runtime_error("bad row number in " + where);
        int columnNumber = 0;
        for (pugi::xml_node c : children(row, "c")) {
            if (c.attribute("r")) {
                auto [r, col] = parseCellRef(c.attribute("r").value(), where);
                // The cell's own reference overrides the row's number, and a following row without
                // a number counts on from it.
                rowNumber = r;
                // Later cells without a reference continue from here: after "C2", a bare cell is
                // column 4.
                columnNumber = col;
            } else if (++columnNumber > kMaxColumns) {
                throw std::runtime_error("too many cells in a row of " + where);
            }
            // The range grows before the text is looked at, so a formatted but blank cell still
            // counts as used.
            maxRow = std::max(maxRow, rowNumber);
            maxColumn = std::max(maxColumn, columnNumber);

            std::string_view type = c.attribute("t").value();
            std::string value = child(c, "v").child_value();
            std::string text;
            if (type == "s") {
                unsigned long index = 0;
                auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
                // The index must be a whole number inside the list. The test stops a damaged cell
                // from reading past the end of strings.
                if (ec != std::errc() || end != value.data() + value.size() ||
                    index >= strings.size())
                    throw std::runtime_error(
                        fmt::format("shared string \"{}\" missing in {}", value, where));
                text = strings[index];
            } else if (type == "inlineStr") {
                text = itemText(child(c, "is"));
            } else if (type == "b") {
                text = value.empty() ? "" : (value == "0" ? "FALSE" : "TRUE");
            } else if (type == "str" || type == "e" || type == "d") {
                // Formula text, error codes and ISO dates are already stored as text, so they skip
                // numberText and have just their escapes decoded.
                text = unescapeText(value);
            } else {
                // Cells without a type are numbers, and any type not named above is treated the
                // same way.
                text = value.empty() ? "" : numberText(value);
            }
            // Empty texts are left out of the map, since XlsxSheet::text answers "" for a missing
            // position anyway.
            if (!text.empty()) out.cells[{rowNumber, columnNumber}] = std::move(text);
        }
    }

    pugi::xml_node dimension = child(worksheet, "dimension");
    std::string_view ref = dimension.attribute("ref").value();
    if (!ref.empty()) {
        auto colon = ref.find(':');
        // The last corner of the range sets the size: "A1:J12" gives row 12 and column 10, and a
        // lone "A1" is its own corner. A declared range takes precedence over the counted one,
        // even where they differ.
        auto [r, col] =
            parseCellRef(colon == std::string_view::npos ? ref : ref.substr(colon + 1), where);
        out.lastRow = r;
        out.lastColumn = col;
    } else {
        out.lastRow = maxRow;
        out.lastColumn = maxColumn;
    }
    return out;
}
