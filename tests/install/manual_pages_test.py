#!/usr/bin/env python3
"""The manual pages: each passes mandoc's and groff's checks without a word,
and its OPTIONS section names exactly the long options its program's --help
names, so that neither is left behind when the other changes.

  manual_pages_test.py PAGE=PROGRAM ...
"""
import re
import subprocess
import sys


def page_options(text):
    """The long options in the item tags (the line after each .TP) of the
    page's OPTIONS section."""
    options = set()
    in_options = False
    lines = text.splitlines()
    for i, line in enumerate(lines):
        if line.startswith(".SH"):
            in_options = line.split(None, 1)[1:] == ["OPTIONS"]
        elif in_options and line.startswith(".TP") and i + 1 < len(lines):
            for name in re.findall(r"\\-\\-((?:[a-z0-9]|\\-)+)", lines[i + 1]):
                options.add("--" + name.replace("\\-", "-"))
    return options


def help_options(text):
    """The long options in the option column of --help: the lines that begin
    with blanks and an option, up to the first gap of two blanks."""
    options = set()
    for line in text.splitlines():
        if re.match(r"\s+--", line):
            column = re.split(r"\s{2,}", line.strip())[0]
            options.update(re.findall(r"--[a-z0-9][a-z0-9-]*", column))
    return options


def run(command):
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return done.returncode, done.stdout


def main():
    failures = []
    for pair in sys.argv[1:]:
        page, program = pair.split("=", 1)
        before = len(failures)
        name = page.rsplit("/", 1)[-1]
        for check in (["mandoc", "-T", "lint", page], ["groff", "-man", "-ww", "-z", page]):
            code, out = run(check)
            if code != 0 or out:
                failures.append("%s: %s says (exit %d): %s" % (name, check[0], code, out.strip()))
        with open(page, encoding="utf-8") as f:
            in_page = page_options(f.read())
        code, out = run([program, "--help"])
        if code != 0:
            failures.append("%s --help: exit code %d" % (program, code))
        in_help = help_options(out)
        if not in_page:
            failures.append("%s: no options found in its OPTIONS section" % name)
        if in_page - in_help:
            failures.append("%s: options the page lists and --help does not: %s"
                            % (name, " ".join(sorted(in_page - in_help))))
        if in_help - in_page:
            failures.append("%s: options --help lists and the page does not: %s"
                            % (name, " ".join(sorted(in_help - in_page))))
        if len(failures) == before:
            print("%s: clean, options as --help: %s" % (name, " ".join(sorted(in_page))))
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
