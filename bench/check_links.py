#!/usr/bin/env python3
"""Sanity check of a generated tree after its import: the links the file
states (FAMC of every individual, HUSB and WIFE of every family) are the links
the database holds, and the register sizes written by tarvenga-gentree into
FILE.ged.info match a walk over the database.

    bench/check_links.py FILE.ged DIR/Gedcom.mdb
"""
import re
import sqlite3
import sys


def read_file(path):
    famc, fams = {}, {}
    kind = cur = None
    enc = 'utf-8-sig'
    with open(path, 'rb') as f:
        head = f.read(4096)
    if b'CHAR ANSI' in head:
        enc = 'cp1251'
    with open(path, encoding=enc) as f:
        for line in f:
            line = line.rstrip('\r\n')
            if line.startswith('0 '):
                m = re.match(r'0 @([IF])(\d+)@ ', line)
                kind, cur = (m.group(1), int(m.group(2))) if m else (None, None)
                if kind == 'I':
                    famc[cur] = 0
                elif kind == 'F':
                    fams[cur] = [0, 0]
            elif kind == 'I' and line.startswith('1 FAMC @F'):
                famc[cur] = int(line[9:line.index('@', 9)])
            elif kind == 'F' and line[:6] in ('1 HUSB', '1 WIFE'):
                fams[cur][line[:6] == '1 WIFE'] = int(line[9:line.index('@', 9)])
    return famc, fams


def ascending(famc, fams, start):
    cur, entries = [start], 1
    while cur:
        nxt = []
        for p in cur:
            f = famc.get(p, 0)
            if f in fams:
                nxt += [q for q in fams[f] if q in famc]
        entries += len(nxt)
        cur = nxt
    return entries


def main():
    ged, db = sys.argv[1], sys.argv[2]
    info = dict(l.strip().split('=', 1) for l in open(ged + '.info'))
    famc, fams = read_file(ged)
    c = sqlite3.connect(db)
    db_famc = dict(c.execute('select N, FAMC from Persons'))
    db_fams = {n: [h, w] for n, h, w in c.execute('select N, HUSB, WIFE from Familys')}
    bad = [n for n in famc if db_famc.get(n) != famc[n]]
    bad_f = [n for n in fams if db_fams.get(n) != fams[n]]
    up = ascending(db_famc, db_fams, int(info['deep_person']))
    ok = not bad and not bad_f and len(db_famc) == len(famc) and up == int(info['ascending_entries'])
    print(f"persons {len(db_famc)}/{len(famc)}, FAMC differing {len(bad)} {bad[:5]}, "
          f"families differing {len(bad_f)} {bad_f[:5]}, ascending entries {up} "
          f"(info {info['ascending_entries']}): {'ok' if ok else 'MISMATCH'}")
    return 0 if ok else 1


if __name__ == '__main__':
    sys.exit(main())
