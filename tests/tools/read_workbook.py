#!/usr/bin/python3
"""Prints what a spreadsheet reader finds in a workbook, for the export tests.

One line per cell present in the first sheet, then one per column width:
    cell<TAB>A1<TAB>type<TAB>number format<TAB>value
    width<TAB>A<TAB>10.00
type is openpyxl's data type (s text, n number or blank, ...). Backslash, tab,
line feed and carriage return in a value are written as \\\\, \\t, \\n, \\r, other
control characters as \\xHH.
A width is the one a spreadsheet program shows: the stored width less the
cell padding, on the 7-pixel grid of the default font's digit.
"""
import math
import re
import sys

import openpyxl
import openpyxl.reader.excel
from openpyxl.cell.text import Text
from openpyxl.xml.constants import SHEET_MAIN_NS
from openpyxl.xml.functions import iterparse

ESCAPE = re.compile("_x([0-9A-Fa-f]{4})_")


def read_string_table(xml_source):
    """The shared strings, decoded as spreadsheet programs decode them.

    openpyxl 3.0 takes out the escaped underscore (_x005F_) and leaves every
    other _xHHHH_ escape as it is; Excel and LibreOffice decode them all, left
    to right.
    """
    strings = []
    for _, node in iterparse(xml_source):
        if node.tag == "{%s}si" % SHEET_MAIN_NS:
            strings.append(ESCAPE.sub(lambda m: chr(int(m.group(1), 16)), Text.from_tree(node).content))
            node.clear()
    return strings


openpyxl.reader.excel.read_string_table = read_string_table


def escape(value):
    if value is None:
        return ""
    named = {"\\": "\\\\", "\t": "\\t", "\n": "\\n", "\r": "\\r"}
    return "".join(named.get(c) or (c if ord(c) >= 0x20 else "\\x%02x" % ord(c)) for c in str(value))


def shown_width(stored):
    digit = 7
    pixels = math.trunc((256 * stored + math.trunc(128 / digit)) / 256 * digit)
    return math.trunc((pixels - 5) / digit * 100 + 0.5) / 100


def main(path):
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    for (row, column) in sorted(sheet._cells):
        cell = sheet._cells[(row, column)]
        print("cell\t%s\t%s\t%s\t%s" % (cell.coordinate, cell.data_type, cell.number_format, escape(cell.value)))
    for letter, dimension in sorted(sheet.column_dimensions.items()):
        if dimension.customWidth:
            # One <col> element may cover several columns.
            for index in range(dimension.min, dimension.max + 1):
                print("width\t%s\t%.2f" % (openpyxl.utils.get_column_letter(index), shown_width(dimension.width)))


if __name__ == "__main__":
    try:
        main(sys.argv[1])
    except Exception as error:  # the test shows what the reader said
        print("error\t%s" % error)
        sys.exit(1)
