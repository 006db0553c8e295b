#!/usr/bin/env python3
"""Checks that every translation covers the texts in the code, as they are now.

Usage: check-translations.py LUPDATE SOURCE_DIR TS_FILE... -- LUPDATE_OPTIONS...

Each .ts file is brought up to date in a scratch copy, with the options the update_translations
target uses; then every text the code shows must be translated there, with the same %1 and %n
placeholders, and the file in the repository must hold the same texts, none that the code no
longer has. Prints one line per problem and exits 1 when there is any.
"""
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
from pathlib import Path

PLACEHOLDER = re.compile(r"%(?:n|L?\d+)")
# How many plural forms each shipped language has, as Qt Linguist asks for them.
PLURAL_FORMS = {"sv": 2}


def messages(ts_file):
    """Each message of the file, keyed by its context, source text and disambiguation."""
    found = {}
    for context in ElementTree.parse(ts_file).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            key = (name, message.findtext("source"), message.findtext("comment") or "")
            found[key] = message
    return found


def translations_of(message):
    """The translated texts: one, or one per plural form."""
    translation = message.find("translation")
    forms = translation.findall("numerusform")
    return [form.text or "" for form in forms] if forms else [translation.text or ""]


def problems_of(committed, current, numerus_count):
    for key in sorted(set(committed) - set(current)):
        yield "no longer in the code: %s: %r" % (key[0], key[1])
    for key, message in sorted(current.items()):
        name, source = key[0], key[1]
        if key not in committed:
            yield "new text, not yet in the file: %s: %r" % (name, source)
            continue
        kind = message.find("translation").get("type")
        if kind in ("unfinished", "vanished", "obsolete"):
            yield "%s: %s: %r" % (kind, name, source)
            continue
        texts = translations_of(message)
        plural = message.get("numerus") == "yes"
        if plural and len(texts) != numerus_count:
            yield "needs %d plural forms: %s: %r" % (numerus_count, name, source)
        wanted = sorted(set(PLACEHOLDER.findall(source)))
        for text in texts:
            if not text.strip():
                yield "empty translation: %s: %r" % (name, source)
            elif sorted(set(PLACEHOLDER.findall(text))) != wanted:
                yield "placeholders %s differ in %r: %s: %r" % (wanted, text, name, source)


def main(arguments):
    split = arguments.index("--")
    lupdate, source_dir, ts_files = arguments[0], arguments[1], arguments[2:split]
    options = arguments[split + 1:]
    problems = []
    with tempfile.TemporaryDirectory() as scratch:
        for ts_file in ts_files:
            current_file = Path(scratch) / Path(ts_file).name
            shutil.copyfile(ts_file, current_file)
            subprocess.run([lupdate, *options, source_dir, "-ts", str(current_file)],
                           check=True, stdout=subprocess.DEVNULL)
            language = ElementTree.parse(ts_file).getroot().get("language")
            if language not in PLURAL_FORMS:
                problems.append("%s: add language %r to PLURAL_FORMS" % (ts_file, language))
                continue
            problems += ["%s: %s" % (Path(ts_file).name, problem) for problem in problems_of(
                messages(ts_file), messages(current_file), PLURAL_FORMS[language])]
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
