"""Independent readers of the files that export writes, for the interoperability tests.

  csv PATH SEPARATOR  reads a delimited text file with Python's csv module (SEPARATOR "tab"
                      or "comma"; CP437, lines as the file has them) and prints one line per
                      row: the number of values, then the values, all separated by "|".
  dbf PATH            reads a table with dbfread, which decodes its text by the table's
                      own language-driver byte (no encoding is given), and prints the field
                      names on one line, then one line per record with its values, all
                      separated by "|".
"""
import csv
import sys


def read_csv(path, separator):
    delimiter = {"tab": "\t", "comma": ","}[separator]
    with open(path, encoding="cp437", newline="") as f:
        for row in csv.reader(f, delimiter=delimiter, quotechar='"'):
            print("|".join([str(len(row))] + row))


def read_dbf(path):
    from dbfread import DBF

    table = DBF(path, load=True)
    print("|".join(table.field_names))
    for record in table.records:
        print("|".join(str(v) for v in record.values()))


if __name__ == "__main__":
    if sys.argv[1] == "csv":
        read_csv(sys.argv[2], sys.argv[3])
    else:
        read_dbf(sys.argv[2])
