#!/usr/bin/python3
"""Writes two_sheets.xls, the workbook fixture of the viewer tests (needs python3-xlwt)."""
import xlwt

book = xlwt.Workbook(encoding="utf-8")
first = book.add_sheet("Erste")
first.write(0, 0, "Name")
first.write(0, 1, "Größe")
first.write(1, 0, "datei.txt")
first.write(1, 1, 1234)
first.write(2, 0, "bild.png")
first.write(2, 1, 2.5)
second = book.add_sheet("Zweite")
second.write(0, 0, "zweites Blatt")
second.write(3, 2, "C4")
book.save("two_sheets.xls")
