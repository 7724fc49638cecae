#!/usr/bin/env python3
"""Every relative link in README.md and docs/*.md leads to a file that is
there, and a link with a #fragment to a heading of that file (its anchor
made as the repository's web view makes it). Links inside code are not
links; web addresses are not looked at.

Usage: doc_links_test.py SOURCE_DIR
Prints one line for each broken link and exits 1 when there is any.
"""
import glob
import os
import re
import sys

LINK = re.compile(r"!?\[(?:[^\]\\]|\\.)*\]\(([^()\s]+)(?:\s+\"[^\"]*\")?\)")
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
FENCE = re.compile(r"^\s*(```|~~~)")
CODE_SPAN = re.compile(r"(`+)(?:(?!\1).)+?\1")


def prose_lines(path):
    """The file's lines with their numbers, code blocks left out and code
    spans blanked."""
    in_fence = False
    with open(path, encoding="utf-8") as text:
        for number, line in enumerate(text, 1):
            if FENCE.match(line):
                in_fence = not in_fence
                continue
            if not in_fence:
                yield number, line.rstrip("\n")


def anchor_of(heading):
    """The anchor of a heading: its text without markup, lower case,
    punctuation dropped, spaces as hyphens."""
    text = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", heading)
    text = text.replace("`", "").replace("*", "")
    text = text.strip().lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors_of(path):
    anchors = set()
    seen = {}
    for _, line in prose_lines(path):
        match = HEADING.match(line)
        if not match:
            continue
        anchor = anchor_of(match.group(2))
        count = seen.get(anchor, 0)
        seen[anchor] = count + 1
        anchors.add(anchor if count == 0 else "%s-%d" % (anchor, count))
    return anchors


def broken_links(source_dir):
    files = [os.path.join(source_dir, "README.md")] + sorted(glob.glob(os.path.join(source_dir, "docs", "*.md")))
    anchor_cache = {}
    problems = []
    for path in files:
        shown = os.path.relpath(path, source_dir)
        for number, line in prose_lines(path):
            for match in LINK.finditer(CODE_SPAN.sub("", line)):
                target = match.group(1)
                if re.match(r"^[a-z][a-z0-9+.-]*:", target):
                    continue
                name, _, fragment = target.partition("#")
                where = os.path.normpath(os.path.join(os.path.dirname(path), name)) if name else path
                if not os.path.exists(where):
                    problems.append("%s:%d: %s: no such file" % (shown, number, target))
                    continue
                if not fragment:
                    continue
                if not where.endswith(".md"):
                    problems.append("%s:%d: %s: a fragment on a file that has no headings" % (shown, number, target))
                    continue
                if where not in anchor_cache:
                    anchor_cache[where] = anchors_of(where)
                if fragment not in anchor_cache[where]:
                    problems.append("%s:%d: %s: no heading with that anchor" % (shown, number, target))
    return files, problems


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: doc_links_test.py SOURCE_DIR")
    files, problems = broken_links(sys.argv[1])
    for problem in problems:
        print(problem)
    print("%d files, %d broken links" % (len(files), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
