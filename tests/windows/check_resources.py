#!/usr/bin/env python3
"""The shipped programs' resources as the system reads them: the version
information says what --version says (the product's name, the one version
number) and names each program's own file; the screensaver's string 1 is
the product's name (the Windows settings list it by that) and its settings
dialog 104 is there; manifest 1 is
resources/lightsource.manifest byte for byte, and the system honours it (a
program that carries it is per-monitor DPI aware and its A calls speak
UTF-8).

  check_resources.py --run-windows EMULATOR... --report lightsource-resource-report.exe
                     --manifest resources/lightsource.manifest
                     --demo lightsource.exe PROGRAM.exe...
"""
import argparse
import os
import re
import subprocess
import sys


def run(command):
    result = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit("FAILED: %s ended with %d: %s" % (" ".join(command), result.returncode,
                                                        result.stderr.strip()))
    return result.stdout


def reports(text):
    """The report's lines, one dict per program, then one for itself."""
    found = []
    after_manifest = False
    for line in text.splitlines():
        line = line.rstrip("\r")
        if line.startswith("program: ") or line == "this program:":
            found.append({})
        key, _, value = line.partition(": ")
        if found and after_manifest:
            found[-1]["manifest bytes"] = line  # the line after "manifest: N bytes"
        elif found and value:
            found[-1][key] = value
        after_manifest = key == "manifest" and value.endswith(" bytes")
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--run-windows", nargs="+", required=True)
    parser.add_argument("--report", required=True)
    parser.add_argument("--manifest", required=True)
    parser.add_argument("--demo", required=True)
    parser.add_argument("programs", nargs="*")
    args = parser.parse_args()

    version_line = run(args.run_windows + [args.demo, "--version"]).strip()
    match = re.fullmatch(r"lightsource \((.+)\) (\d+)\.(\d+)(?:\.(\d+))?", version_line)
    if match is None:
        raise SystemExit("FAILED: --version says %r" % version_line)
    product, version = match.group(1), "%s.%s" % match.group(2, 3) + (
        ".%s" % match.group(4) if match.group(4) else "")
    numbers = [int(n) for n in version.split(".")] + [0] * (4 - len(version.split(".")))
    fixed = ".".join(str(n) for n in numbers)
    print("--version: %r" % version_line)

    programs = [args.demo] + args.programs
    found = reports(run(args.run_windows + [args.report] + programs))
    manifest = open(args.manifest, "rb").read()
    failed = []
    for program, report in zip(programs, found):
        name = os.path.basename(program)
        want = {
            "ProductName": product, "ProductVersion": version, "FileVersion": version,
            "fixed file version": fixed, "fixed product version": fixed,
            "OriginalFilename": name, "InternalName": os.path.splitext(name)[0],
            "translation": "0409 1200",
        }
        wrong = {k: report.get(k) for k, v in want.items() if report.get(k) != v}
        if not report.get("FileDescription", "").startswith(product):
            wrong["FileDescription"] = report.get("FileDescription")
        if not report.get("LegalCopyright", "").startswith("Copyright "):
            wrong["LegalCopyright"] = report.get("LegalCopyright")
        if name.endswith(".scr"):
            if report.get("string 1") != product or report.get("dialog 104") != "yes":
                failed.append("%s: string 1 %r and dialog 104 %r, expected %r and yes"
                              % (name, report.get("string 1"), report.get("dialog 104"), product))
            print("%s: string 1 %r, dialog 104 there" % (name, report.get("string 1")))
        if wrong:
            failed.append("%s: %r, expected %r" % (name, wrong, want))
        embedded = bytes.fromhex(report["manifest bytes"]) if "manifest bytes" in report else None
        if embedded != manifest:
            failed.append("%s: manifest 1 is not %s (%s)" % (name, args.manifest, report.get("manifest")))
        print("%s: %s %s, %r; manifest 1 of %d bytes" % (name, report.get("ProductName"),
                                                        report.get("FileVersion"),
                                                        report.get("FileDescription"),
                                                        len(embedded or b"")))
    itself = found[-1] if len(found) == len(programs) + 1 else {}
    awareness, code_page = itself.get("dpi awareness"), itself.get("code page")
    print("with the manifest: DPI awareness %s, code page %s" % (awareness, code_page))
    if awareness not in ("per monitor", "per monitor v2"):
        failed.append("with the manifest the DPI awareness is %s, not per monitor" % awareness)
    if code_page != "65001":
        failed.append("with the manifest the code page is %s, not UTF-8 (65001)" % code_page)
    for failure in failed:
        print("FAILED: %s" % failure)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
