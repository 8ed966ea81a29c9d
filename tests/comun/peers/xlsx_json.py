#!/usr/bin/python3
"""Reads the first sheet of an .xlsx as a spreadsheet program would and prints
it as JSON: each cell with its kind, value, font and number format, and the
column widths. Only the standard library: the file is checked by a reader
that shares nothing with the writer."""
import json
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}


def shared_strings(book):
    if "xl/sharedStrings.xml" not in book.namelist():
        return []
    root = ET.fromstring(book.read("xl/sharedStrings.xml"))
    return ["".join(t.text or "" for t in si.iter(f"{{{NS['m']}}}t")) for si in root.findall("m:si", NS)]


def styles(book):
    root = ET.fromstring(book.read("xl/styles.xml"))
    formats = {f.get("numFmtId"): f.get("formatCode") for f in root.iterfind("m:numFmts/m:numFmt", NS)}
    fonts = []
    for font in root.iterfind("m:fonts/m:font", NS):
        fonts.append({"font": font.find("m:name", NS).get("val"),
                      "size": float(font.find("m:sz", NS).get("val")),
                      "bold": font.find("m:b", NS) is not None})
    cell_styles = []
    for xf in root.iterfind("m:cellXfs/m:xf", NS):
        style = dict(fonts[int(xf.get("fontId", 0))])
        style["format"] = formats.get(xf.get("numFmtId", "0"), "General")
        cell_styles.append(style)
    return cell_styles


def cell(c, strings, cell_styles):
    kind = c.get("t", "n")
    v = c.find("m:v", NS)
    out = {"ref": c.get("r")}
    out.update(cell_styles[int(c.get("s", 0))])
    if v is None:
        out.update(kind="blank", value=None)
    elif kind == "s":
        out.update(kind="text", value=strings[int(v.text)])
    elif kind == "b":
        out.update(kind="logical", value=v.text == "1")
    else:
        out.update(kind="number", value=float(v.text))
    return out


def main():
    with zipfile.ZipFile(sys.argv[1]) as book:
        strings, cell_styles = shared_strings(book), styles(book)
        sheet = ET.fromstring(book.read("xl/worksheets/sheet1.xml"))
    rows = [[cell(c, strings, cell_styles) for c in row.findall("m:c", NS)]
            for row in sheet.iterfind("m:sheetData/m:row", NS)]
    cols = [{"min": int(c.get("min")), "max": int(c.get("max")), "width": float(c.get("width")),
             "style": cell_styles[int(c.get("style", 0))]}
            for c in sheet.iterfind("m:cols/m:col", NS)]
    selection = sheet.find("m:sheetViews/m:sheetView/m:selection", NS)
    json.dump({"rows": rows, "cols": cols,
               "active_cell": selection.get("activeCell") if selection is not None else "A1"},
              sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
