#!/usr/bin/python3
"""Prints the first sheet of an .xlsx or .ods file, one line per row, cells
separated by TAB, each as kind:value (s text, n number, d date as YYYY-MM-DD)
with a * after the kind for a bold cell; an empty cell prints nothing."""
import datetime
import sys
import xml.etree.ElementTree as ET
import zipfile

X = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
O = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
}


def q(prefix, name):
    return "{%s}%s" % (O[prefix], name)


def column_index(ref):
    letters = "".join(c for c in ref if c.isalpha())
    index = 0
    for c in letters:
        index = index * 26 + ord(c) - 64
    return index - 1


def xlsx_styles(archive):
    styles = ET.fromstring(archive.read("xl/styles.xml"))
    formats = {int(f.get("numFmtId")): f.get("formatCode") for f in styles.iter("{%s}numFmt" % X["m"])}
    bold_fonts = [f.find("m:b", X) is not None for f in styles.find("m:fonts", X)]
    xfs = []
    for xf in styles.find("m:cellXfs", X):
        code = formats.get(int(xf.get("numFmtId", "0")), "")
        xfs.append(("yy" in code, bold_fonts[int(xf.get("fontId", "0"))]))
    return xfs


def read_xlsx(path):
    archive = zipfile.ZipFile(path)
    names = archive.namelist()
    shared = []
    if "xl/sharedStrings.xml" in names:
        for si in ET.fromstring(archive.read("xl/sharedStrings.xml")).findall("m:si", X):
            shared.append("".join(t.text or "" for t in si.iter("{%s}t" % X["m"])))
    xfs = xlsx_styles(archive)
    sheet = ET.fromstring(archive.read("xl/worksheets/sheet1.xml"))
    rows = []
    for row in sheet.iter("{%s}row" % X["m"]):
        cells = {}
        for c in row.findall("m:c", X):
            value = c.find("m:v", X)
            if value is None:
                continue
            is_date, bold = xfs[int(c.get("s", "0"))]
            if c.get("t") == "s":
                kind, text = "s", shared[int(value.text)]
            elif is_date:
                day = datetime.date(1899, 12, 30) + datetime.timedelta(days=float(value.text))
                kind, text = "d", day.isoformat()
            else:
                kind, text = "n", value.text
            cells[column_index(c.get("r"))] = kind + ("*" if bold else "") + ":" + text
        rows.append([cells.get(i, "") for i in range(max(cells) + 1 if cells else 0)])
    return rows


def ods_text(paragraph):
    text = paragraph.text or ""
    for child in paragraph:
        if child.tag == q("text", "s"):
            text += " " * int(child.get(q("text", "c"), "1"))
        text += child.tail or ""
    return text


def read_ods(path):
    content = ET.fromstring(zipfile.ZipFile(path).read("content.xml"))
    bold = set()
    for style in content.iter(q("style", "style")):
        props = style.find("style:text-properties", O)
        if props is not None and props.get(q("fo", "font-weight")) == "bold":
            bold.add(style.get(q("style", "name")))
    rows = []
    for row in content.iter(q("table", "table-row")):
        cells = []
        for cell in row.findall("table:table-cell", O):
            kind = cell.get(q("office", "value-type"))
            mark = "*" if cell.get(q("table", "style-name")) in bold else ""
            if kind == "string":
                cells.append("s" + mark + ":" + "\n".join(ods_text(p) for p in cell.findall("text:p", O)))
            elif kind == "float":
                cells.append("n" + mark + ":" + cell.get(q("office", "value")))
            elif kind == "date":
                cells.append("d" + mark + ":" + cell.get(q("office", "date-value")))
            else:
                cells.append("")
        rows.append(cells)
    return rows


path = sys.argv[1]
for row in read_xlsx(path) if path.endswith(".xlsx") else read_ods(path):
    while row and not row[-1]:
        row.pop()
    print("\t".join(row))
