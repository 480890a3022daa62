#pragma once
// Editor-time level-table converter: turns a level spreadsheet into the JSON table text the
// game loads. Never runs in the shipped game.
//
// Spreadsheet layout (first worksheet): row 1 is free for titles and notes and is not read,
// row 2 holds the column names, every row from 3 to the end of the used range becomes one row
// object with every column of the used range. The JSON text is described in JsonXlsxData.h.
#include <string>

class ExcelToJson {
  public:
    /// Folder of the level spreadsheets: <data folder>/Data/Excel. Tools and tests may reassign.
    static std::string excelPath;
    /// Folder the converted tables go to: <data folder>/Data/Json. Tools and tests may reassign.
    static std::string jsonPath;

    /// Converts excelPath/<excelName>.xlsx, writes jsonPath/<excelName>.json over any earlier
    /// file and returns the text. A missing spreadsheet logs "Not File: <full path>" and gives
    /// "" with nothing written. Throws std::runtime_error, writing nothing, when the file is
    /// not a readable spreadsheet or row 2 names a column twice (with at least one data row).
    static std::string ReadExcel(std::string excelName);
};
