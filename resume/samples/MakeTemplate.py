#!/usr/bin/python3
# Makes resume/data/Template.xlsx, the workbook that "Export to Excel" copies before it adds the
# table's sheet. Run by hand when the template is to change (python3-openpyxl); the build uses the
# committed workbook and needs no Python.
#   python3 resume/samples/MakeTemplate.py resume/data/Template.xlsx
import sys
import zipfile

import openpyxl
from openpyxl.styles import Alignment, Font

target = sys.argv[1]
book = openpyxl.Workbook()
sheet = book.active
sheet.title = "About this export"
sheet["A1"] = "Tallywright: Export to Excel"
sheet["A1"].font = Font(bold=True, size=14)
lines = [
    "Export to Excel copies this workbook to Export.xlsx in Tallywright's data folder and adds one sheet",
    "named after the table chosen under Raw Data: its column names in the first row and its rows below them.",
    "Numbers stay numbers, dates stay dates and text stays text, as the resume database declares each column.",
    "Every sheet of this workbook is kept in each export; Tallywright never writes Template.xlsx itself.",
]
for row, text in enumerate(lines, start=3):
    sheet.cell(row=row, column=1, value=text)
sheet["A8"] = "Rows below the column names, at most:"
sheet["A8"].font = Font(italic=True)
sheet["B8"] = "=2^16-1"
sheet["B8"].alignment = Alignment(horizontal="right")
sheet.column_dimensions["A"].width = 100
sheet.column_dimensions["B"].width = 12
book.save(target)

# The document properties list the sheets by title, as a spreadsheet program writes them.
properties = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties" '
    'xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes">'
    "<Application>Tallywright</Application><DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop>"
    '<HeadingPairs><vt:vector size="2" baseType="variant">'
    "<vt:variant><vt:lpstr>Worksheets</vt:lpstr></vt:variant><vt:variant><vt:i4>1</vt:i4></vt:variant>"
    "</vt:vector></HeadingPairs>"
    '<TitlesOfParts><vt:vector size="1" baseType="lpstr"><vt:lpstr>About this export</vt:lpstr></vt:vector>'
    "</TitlesOfParts><LinksUpToDate>false</LinksUpToDate><SharedDoc>false</SharedDoc>"
    "<HyperlinksChanged>false</HyperlinksChanged><AppVersion>16.0300</AppVersion></Properties>"
)
with zipfile.ZipFile(target) as source:
    parts = [(info, source.read(info.filename)) for info in source.infolist()]
with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as out:
    for info, data in parts:
        if info.filename == "docProps/app.xml":
            data = properties.encode("utf-8")
        out.writestr(info.filename, data)
