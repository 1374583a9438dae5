"""Independent readers of the files that export writes, for the interoperability tests.

  csv PATH SEPARATOR [ENCODING]
                      reads a delimited text file with Python's csv module (SEPARATOR "tab"
                      or "comma"; ENCODING cp437 unless given, lines as the file has them)
                      and prints one line per row: the number of values, then the values,
                      all separated by "|".
  calc PATH OUTDIR    opens a UTF-8 comma-delimited file in LibreOffice (headless), every
                      value as text, and saves it again as UTF-8 CSV in OUTDIR; prints
                      "no LibreOffice" and does nothing where it is not installed.
  dbf PATH            reads a table with dbfread, which decodes its text by the table's
                      own language-driver byte (no encoding is given), and prints the field
                      names on one line, then one line per record with its values, all
                      separated by "|".
"""
import csv
import sys


def read_csv(path, separator, encoding="cp437"):
    delimiter = {"tab": "\t", "comma": ","}[separator]
    with open(path, encoding=encoding, newline="") as f:
        for row in csv.reader(f, delimiter=delimiter, quotechar='"'):
            print("|".join([str(len(row))] + row))


def read_dbf(path):
    from dbfread import DBF

    table = DBF(path, load=True)
    print("|".join(table.field_names))
    for record in table.records:
        print("|".join(str(v) for v in record.values()))


def calc_round_trip(path, outdir):
    import os
    import shutil
    import subprocess
    import tempfile

    office = shutil.which("soffice") or shutil.which("libreoffice")
    if not office:
        print("no LibreOffice")
        return
    # Comma, double quote, UTF-8 (76), from line 1; quoted values as text, no number guessing.
    csv_options = "44,34,76,1,,0,true,false"
    with tempfile.TemporaryDirectory() as profile:
        subprocess.run(
            [office, f"-env:UserInstallation=file://{profile}", "--headless", "--norestore",
             f"--infilter=CSV:{csv_options}", "--convert-to", f"csv:Text - txt - csv (StarCalc):{csv_options}",
             "--outdir", outdir, path],
            check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    print(os.path.join(outdir, os.path.basename(path)))


if __name__ == "__main__":
    if sys.argv[1] == "csv":
        read_csv(*sys.argv[2:])
    elif sys.argv[1] == "calc":
        calc_round_trip(sys.argv[2], sys.argv[3])
    else:
        read_dbf(sys.argv[2])
