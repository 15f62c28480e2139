#!/usr/bin/env python3
"""Reads a saved report back with a real parser of its format and prints, as
JSON, the elements found, the title and the whole text.

Usage: read_back.py html|odt|rtf|txt FILE
HTML goes through Python's html.parser; ODT through zipfile and an XML parser
over every XML part; RTF through pandoc (to HTML, read as above); text as is.
"""
import json
import subprocess
import sys
import zipfile
import xml.etree.ElementTree as ET
from html.parser import HTMLParser


class Html(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.elements, self.title, self.text, self.stack = [], "", [], []

    def handle_starttag(self, tag, attrs):
        self.elements.append(tag)
        self.stack.append(tag)

    def handle_endtag(self, tag):
        if tag in self.stack:
            while self.stack.pop() != tag:
                pass

    def handle_data(self, data):
        if self.stack and self.stack[-1] == "title":
            self.title += data
        elif not self.stack or self.stack[-1] != "style":
            self.text.append(data)


def read_html(data):
    parser = Html()
    parser.feed(data)
    parser.close()
    return sorted(set(parser.elements)), parser.title, "".join(parser.text)


def read_odt(path):
    elements, title, text = set(), "", []
    with zipfile.ZipFile(path) as z:
        for name in z.namelist():
            if not name.endswith(".xml"):
                continue
            for node in ET.fromstring(z.read(name)).iter():
                local = node.tag.split("}")[-1]
                elements.add(local)
                if local == "title":
                    title = node.text or ""
                text.append(node.text or "")
                text.append(node.tail or "")
    return sorted(elements), title, "".join(text)


def main():
    kind, path = sys.argv[1], sys.argv[2]
    if kind == "html":
        result = read_html(open(path, encoding="utf-8").read())
    elif kind == "odt":
        result = read_odt(path)
    elif kind == "rtf":
        html = subprocess.run(["pandoc", "-f", "rtf", "-t", "html5", "-s", path],
                              check=True, capture_output=True).stdout.decode("utf-8")
        result = read_html(html)
    else:
        result = [], "", open(path, encoding="utf-8").read()
    elements, title, text = result
    json.dump({"elements": elements, "title": title, "text": text}, sys.stdout, ensure_ascii=False)


main()
