#!/usr/bin/env python3
"""keep_translation_contexts.py IN.ts OUT.ts CONTEXT...: OUT.ts holds IN.ts's contexts named, whole."""
import sys
import xml.etree.ElementTree as ET

source, target, *names = sys.argv[1:]
tree = ET.parse(source)
root = tree.getroot()
for context in list(root.findall("context")):
    if context.findtext("name") not in names:
        root.remove(context)
tree.write(target, encoding="utf-8", xml_declaration=True)
