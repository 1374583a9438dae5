"""An independent dBASE peer for the interoperability tests.

  read PATH   prints the table as dbfread sees it: one line of fields (name:type:length:
              decimals), then one line per record, deleted ones included, as
              "<deleted 0/1>|value|value...".
  write PATH  writes a small dBASE III table byte by byte from the format tables.
"""
import struct
import sys


def read(path):
    from dbfread import DBF

    table = DBF(path, encoding="cp437", load=True)
    print(" ".join(f"{f.name}:{f.type}:{f.length}:{f.decimal_count}" for f in table.fields))
    rows = [(0, r) for r in table.records] + [(1, r) for r in table.deleted]
    rows.sort(key=lambda row: row[1]["NAME"])
    for deleted, record in rows:
        print("|".join([str(deleted)] + [str(v) for v in record.values()]))


def write(path):
    fields = [(b"NAME", b"C", 12, 0), (b"HEIGHT", b"N", 6, 1), (b"EVERGREEN", b"L", 1, 0), (b"PLANTED", b"D", 8, 0)]
    records = [
        (b" ", b"Acer rubrum ", b"  12.5", b"F", b"19990412"),
        (b"*", b"Ilex opaca  ", b"   3.0", b"T", b"        "),
        (b" ", b"Pinus strobu", b"  30.0", b"T", b"20240101"),
    ]
    record_length = 1 + sum(f[2] for f in fields)
    header_length = 32 * (len(fields) + 1) + 1
    out = struct.pack("<BBBBIHH20x", 0x03, 124, 5, 17, len(records), header_length, record_length)
    for name, kind, length, decimals in fields:
        out += struct.pack("<11sc4xBB14x", name, kind, length, decimals)
    out += b"\x0d"
    for record in records:
        out += b"".join(record)
    out += b"\x1a"
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    {"read": read, "write": write}[sys.argv[1]](sys.argv[2])
