#!/usr/bin/python3
"""Makes the workbook test files once, with the programs and libraries that other
people's files come from: an office suite (LibreOffice Calc, headless) for .xlsx
and .ods, the Python library openpyxl for .xlsx, and plain bytes for .csv.

Run from this folder with Debian's python3 (python3-openpyxl) and soffice on the
PATH. The files are kept in the repository; the tests never run this script.
"""
import os
import shutil
import subprocess
import tempfile
import zipfile

import openpyxl
from openpyxl.styles import Border, Font, PatternFill, Side

HERE = os.path.dirname(os.path.abspath(__file__))

FODS_HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
"""

# A point list with what the workbook keeps: bold header, a fill, a thin black
# bottom border, centred text, column widths, Greek texts and numbers.
POINTS = FODS_HEAD + """
 <office:automatic-styles>
  <style:style style:name="co1" style:family="table-column"><style:table-column-properties style:column-width="3.5cm"/></style:style>
  <style:style style:name="co2" style:family="table-column"><style:table-column-properties style:column-width="2.5cm"/></style:style>
  <style:style style:name="ce1" style:family="table-cell" style:parent-style-name="Default">
   <style:table-cell-properties fo:background-color="#ffff00" fo:border-bottom="0.74pt solid #000000"/>
   <style:paragraph-properties fo:text-align="center"/>
   <style:text-properties fo:font-weight="bold"/>
  </style:style>
 </office:automatic-styles>
 <office:body><office:spreadsheet>
  <table:table table:name="Σημεία">
   <table:table-column table:style-name="co1"/>
   <table:table-column table:style-name="co2" table:number-columns-repeated="2"/>
   <table:table-row>
    <table:table-cell table:style-name="ce1" office:value-type="string"><text:p>Κωδικός</text:p></table:table-cell>
    <table:table-cell table:style-name="ce1" office:value-type="string"><text:p>X</text:p></table:table-cell>
    <table:table-cell table:style-name="ce1" office:value-type="string"><text:p>Y</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>Σ1</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="452310.125"><text:p>452310.125</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="4201234.5"><text:p>4201234.5</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>Σ2</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="-0.1"><text:p>-0.1</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="0.30000000000000004"><text:p>0.3</text:p></table:table-cell>
   </table:table-row>
  </table:table>
 </office:spreadsheet></office:body>
</office:document>
"""

# What an .ods holds beyond that: repeated rows, texts with repeated spaces, a tab
# and a line break, a time of day, a formula with a text result, a named range.
FEATURES = FODS_HEAD + """
 <office:automatic-styles>
  <style:style style:name="co1" style:family="table-column"><style:table-column-properties style:column-width="5cm"/></style:style>
  <number:time-style style:name="N40"><number:hours number:style="long"/><number:text>:</number:text><number:minutes number:style="long"/><number:text>:</number:text><number:seconds number:style="long"/></number:time-style>
  <style:style style:name="ce2" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N40"/>
 </office:automatic-styles>
 <office:body><office:spreadsheet>
  <table:table table:name="Στοιχεία">
   <table:table-column table:style-name="co1"/>
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>αρχή</text:p></table:table-cell>
   </table:table-row>
   <table:table-row table:number-rows-repeated="3">
    <table:table-cell office:value-type="string"><text:p>ίδιο</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="7" table:number-columns-repeated="2"><text:p>7</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>α<text:s text:c="3"/>β<text:tab/>γ<text:line-break/>δ</text:p></table:table-cell>
    <table:table-cell table:style-name="ce2" office:value-type="time" office:time-value="PT13H45M30S"><text:p>13:45:30</text:p></table:table-cell>
    <table:table-cell table:formula="of:=&quot;Σ&quot;&amp;&quot;9&quot;" office:value-type="string" office:string-value="Σ9"><text:p>Σ9</text:p></table:table-cell>
   </table:table-row>
  </table:table>
  <table:named-expressions>
   <table:named-range table:name="Αρχή" table:base-cell-address="$Στοιχεία.$A$1" table:cell-range-address="$Στοιχεία.$A$1:.$A$4"/>
  </table:named-expressions>
 </office:spreadsheet></office:body>
</office:document>
"""


def office(source_text, stem, formats):
    work = tempfile.mkdtemp()
    source = os.path.join(work, stem + ".fods")
    with open(source, "w", encoding="utf-8") as f:
        f.write(source_text)
    for fmt in formats:
        subprocess.run(["soffice", "--headless", "-env:UserInstallation=file://" + work + "/profile",
                        "--convert-to", fmt, "--outdir", work, source], check=True, capture_output=True)
        shutil.copy(os.path.join(work, stem + "." + fmt), os.path.join(HERE, "office_" + stem + "." + fmt))
    shutil.rmtree(work)


def hand_written_ods(source_text, name):
    # The office suite rewrites what it reads (it expands repeated rows and keeps
    # no tab or line break of a hand-written cell): the same content, packed as an
    # .ods by hand, keeps the elements as other writers use them.
    content = source_text.replace("<office:document ", "<office:document-content ", 1)
    content = content.replace("</office:document>", "</office:document-content>")
    manifest = """<?xml version="1.0" encoding="UTF-8"?>
<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.3">
 <manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>
 <manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>
</manifest:manifest>
"""
    with zipfile.ZipFile(os.path.join(HERE, name), "w") as package:
        package.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.spreadsheet",
                         compress_type=zipfile.ZIP_STORED)
        package.writestr("content.xml", content, compress_type=zipfile.ZIP_DEFLATED)
        package.writestr("META-INF/manifest.xml", manifest, compress_type=zipfile.ZIP_DEFLATED)


def python_library():
    # openpyxl writes absolute relationship targets, inline strings and empty
    # <workbookProtection/> and <definedNames/> elements.
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Σημεία"
    sheet.append(["Κωδικός", "X", "Y"])
    sheet.append(["Σ1", 452310.125, 4201234.5])
    sheet.append(["Σ2", -0.1, 0.1 + 0.2])
    sheet["A1"].font = Font(bold=True, color="FFFF0000")
    sheet["B1"].fill = PatternFill("solid", fgColor="FFFFFF00")
    sheet["C1"].border = Border(bottom=Side(style="thin", color="FF000000"))
    sheet.column_dimensions["A"].width = 20
    book.save(os.path.join(HERE, "python_points.xlsx"))

    # Formulas that no program has computed yet, and borders the workbook does not keep.
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Τύποι"
    sheet["A1"] = 2
    sheet["A2"] = "=A1*2"
    sheet["B1"] = "κελί"
    sheet["B1"].border = Border(bottom=Side(style="thick", color="FFFF0000"), left=Side(style="thin"))
    book.save(os.path.join(HERE, "python_formulas.xlsx"))


def csv_files():
    # As written under a Greek locale: ";" between fields, "," in numbers, CRLF.
    greek = "Κωδικός;X;Y\r\nΣ1;452310,125;4201234,5\r\n0123;-0,5;\"τέλος\r\nγραμμής\"\r\n"
    with open(os.path.join(HERE, "greek_semicolon_crlf.csv"), "wb") as f:
        f.write(greek.encode("utf-8-sig"))
    with open(os.path.join(HERE, "greek_windows1253.csv"), "wb") as f:
        f.write(greek.encode("cp1253"))


if __name__ == "__main__":
    office(POINTS, "points", ["xlsx", "ods"])
    office(FEATURES, "features", ["ods"])
    hand_written_ods(FEATURES, "hand_features.ods")
    python_library()
    csv_files()
