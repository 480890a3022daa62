#pragma once
// Readers of the number lists the progress store keeps as text ("3,1,1"), and the text splitter
// they share with the level tables.
#include <optional>
#include <string>
#include <vector>

class ToolLogic {
public:
    /// The pieces of `str` between each `sep`, empty pieces included ("a,,b" gives three and ""
    /// gives one empty piece).
    static std::vector<std::string> split(const std::string& str, char sep);
    /// Splits `str` at every "," and reads each piece as a decimal integer. A piece that is not
    /// a whole decimal number reads as 0 (the store never writes such text).
    static std::vector<int> StringToArry(const std::string& str);
    /// The same, as a list.
    static std::vector<int> StringToList(const std::string& str);
    /// The strict reader behind the progress store: nullopt when the text is empty, has an empty
    /// or non-numeric piece, or holds fewer than `minCount` numbers.
    static std::optional<std::vector<int>> parseStrict(const std::string& str, size_t minCount);
};
