"""An independent reader of a plant table (dbfread) for the crash loop and the end-to-end
record test: prints the number of records, then one line per record, sorted,
"<deleted 0/1>|<plant name>|<field>|...", the fields named after the path (by default
COMMONNAME).
  plant_reader.py PATH [FIELD...]"""
import sys

from dbfread import DBF


def main(path, fields):
    table = DBF(path, encoding="cp437", load=True)
    columns = [table.field_names[0]] + (fields or ["COMMONNAME"])
    rows = [(0, r) for r in table.records] + [(1, r) for r in table.deleted]
    print(len(rows))
    for line in sorted("|".join([str(deleted)] + [r[c] for c in columns]) for deleted, r in rows):
        print(line)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
