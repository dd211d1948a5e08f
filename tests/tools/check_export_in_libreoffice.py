#!/usr/bin/python3
"""Opens exported workbooks in LibreOffice and compares what it shows with
`caisuanbao-cli show` of the same files.

usage: check_export_in_libreoffice.py CAISUANBAO-CLI

A log list, a sawn sheet and a receipt report are made with the command line,
exported with `caisuanbao-cli export`, and converted to CSV by LibreOffice in
one run. Each CSV must show the texts `show` prints for the file as the page
shows it after opening it: without the last column, which opening hides, and
for a calculation file without its company and customer rows.

Exit status 0 when all agree, 1 when not, 77 (skipped) when LibreOffice is not
installed.
"""
import csv
import os
import shutil
import subprocess
import sys
import tempfile

LOG_LINES = "4\t20\t10\t1350\n4\t22\t5\t0123\n6\t30\t2\t980\t1\n"
# Remarks go into the sheet as typed: texts a spreadsheet would take for a
# number, a formula or a date must arrive as texts.
SAWN_LINES = ("3.6\t150\t18\t12\t2\t1350\t0123\n"
              "4\t200\t20\t10\t1\t1500\t=1+2\n"
              "2\t100\t10\t5\t3\t900\t1/2 松木\n")


def run(*args, stdin=None):
    result = subprocess.run(args, input=stdin, capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        sys.exit("FAIL: %s exited %d: %s" % (" ".join(args), result.returncode, result.stderr))
    return result.stdout


def unescape(field):
    named = {"t": "\t", "n": "\n", "r": "\r", "\\": "\\"}
    out, i = [], 0
    while i < len(field):
        if field[i] == "\\" and i + 1 < len(field) and field[i + 1] in named:
            out.append(named[field[i + 1]])
            i += 2
        else:
            out.append(field[i])
            i += 1
    return "".join(out)


def trimmed(rows):
    rows = [list(row) for row in rows]
    for row in rows:
        while row and row[-1] == "":
            row.pop()
    while rows and not rows[-1]:
        rows.pop()
    return rows


def shown_on_page(tsv, calculation_file):
    rows = [[unescape(f) for f in line.split("\t")] for line in tsv.split("\n")[:-1]]
    if calculation_file:
        rows = rows[:-2]
    return trimmed(row[:-1] for row in rows)


def main(cli):
    soffice = shutil.which("soffice")
    if not soffice:
        print("SKIP: LibreOffice (soffice) is not installed; tools/setup.sh installs libreoffice-calc-nogui")
        return 77
    with tempfile.TemporaryDirectory(prefix="csb-export-lo-") as tmp:
        folder = os.path.join(tmp, "月报")
        os.mkdir(folder)
        log = os.path.join(folder, "收购柯老板原杉木.Kv")
        sawn = os.path.join(tmp, "调货.Kv")
        report = os.path.join(tmp, "三月.Kvy")
        run(cli, "log", "--fee", "10", "-o", log, stdin=LOG_LINES)
        run(cli, "sawn", "--freight", "150", "-o", sawn, stdin=SAWN_LINES)
        run(cli, "report", "receipt", folder, "--title", "三月收货", "-o", report)

        cases = [("log", log, True), ("sawn", sawn, True), ("report", report, False)]
        books = []
        for page, path, calculation_file in cases:
            book = os.path.join(tmp, page + ".xlsx")
            run(cli, "export", page, path, "-o", book)
            books.append(book)

        out = os.path.join(tmp, "csv")
        profile = "file://" + os.path.join(tmp, "profile")
        subprocess.run([soffice, "--headless", "--norestore", "-env:UserInstallation=" + profile,
                        "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1", "--outdir", out] + books,
                       capture_output=True, timeout=120, check=False)

        failures = 0
        for (page, path, calculation_file), book in zip(cases, books):
            converted = os.path.join(out, page + ".csv")
            if not os.path.exists(converted):
                print("FAIL: LibreOffice did not open %s" % book)
                failures += 1
                continue
            with open(converted, newline="", encoding="utf-8") as f:
                seen = trimmed(csv.reader(f))
            expected = shown_on_page(run(cli, "show", path), calculation_file)
            if seen != expected:
                print("FAIL: %s: LibreOffice shows\n  %s\nbut the page shows\n  %s" % (page, seen, expected))
                failures += 1
            else:
                print("ok: %s: %d rows as `show` prints them" % (page, len(seen)))
        print("%d passed, %d failed" % (len(cases) - failures, failures))
        return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
