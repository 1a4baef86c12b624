#!/usr/bin/env python3
"""Writes the seed corpora in fuzz/corpus/ from the tests.

numtext and formula: every u"..." literal of the tests (the number texts and
the formulas they use), behind the separator "," (and behind "." as well when
it holds a "."), plus a few long texts no test spells out. script: the scripts
of tests/cli. roundtrip: doubles near the choices FormatReal makes. session:
the committed sessions, made with "orbitula-cli session save" (and one PNG
that carries a session in its text chunk), kept as they are. Each file is named after the SHA-1 of its bytes, as libFuzzer names what it adds. Run again after the tests change; stale files are removed.
"""
import hashlib
import pathlib
import re
import struct

ROOT = pathlib.Path(__file__).resolve().parent.parent
TESTS = ROOT / "tests"
CORPUS = ROOT / "fuzz" / "corpus"

LITERAL = re.compile(r'\bu"((?:[^"\\\n]|\\.)*)"')
ESCAPE = re.compile(r'\\(u[0-9A-Fa-f]{4}|x[0-9A-Fa-f]+|[0-7]{1,3}|.)')
SIMPLE = {"n": "\n", "t": "\t", "r": "\r", "\\": "\\", '"': '"', "'": "'", "?": "?"}


def unescape(body):
    def one(m):
        e = m.group(1)
        if e[0] in "ux":
            return chr(int(e[1:], 16))
        if e[0].isdigit():
            return chr(int(e, 8))
        return SIMPLE.get(e, e)
    return ESCAPE.sub(one, body)


def literals(*names):
    found = []
    for name in names:
        for m in LITERAL.finditer((TESTS / name).read_text(encoding="utf-8")):
            found.append(unescape(m.group(1)))
    return found


def encode(text):
    # A lone surrogate cannot be UTF-8; the target reads its bytes as U+FFFD.
    return text.encode("utf-8", "surrogatepass")


def write(target, inputs):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    wanted = {}
    for data in inputs:
        wanted[hashlib.sha1(data).hexdigest()] = data
    for old in folder.iterdir():
        if old.name not in wanted:
            old.unlink()
    for name, data in wanted.items():
        (folder / name).write_bytes(data)
    print(f"{target}: {len(wanted)} seeds")


def separated(texts):
    out = []
    for t in texts:
        out.append(encode("," + t))
        if "." in t:
            out.append(encode("." + t))
    return out


LONG_NUMBERS = [
    "1" * 4932 + ",5",                   # N just inside the extended range
    "1" * 4933,                          # N beyond it
    "0," + "0" * 5000 + "1",             # scaled far below the range
    "9" * 40 + "E-4960",
]
LONG_FORMULAS = [
    "(" * 16000 + "z" + ")" * 16000,     # far beyond the nesting limit
    "+".join(["z"] * 16000),             # a long left-deep chain
    "z" + "^z" * 16000,
    "sin" * 10000 + "z",
    "-(" * 10000 + "z" + ")" * 10000,
    "2" * 32767,
]

write("numtext", separated(literals("NumTextTest.cpp", "WorkbenchTest.cpp") + LONG_NUMBERS))
write("formula", separated(literals("CQParserTest.cpp", "KeywordsTest.cpp", "WorkbenchTest.cpp", "KeypadTest.cpp")
                           + LONG_FORMULAS))
write("script", [p.read_bytes() for p in sorted((TESTS / "cli").glob("*.script"))])
# roundtrip: a separator byte, then doubles where FormatReal's choices are
# closest: powers of ten and their neighbours, 15-digit ties, the range's ends.
DOUBLES = ([10.0 ** k for k in range(-307, 309)] + [1.5 * 10.0 ** k for k in range(-20, 20)]
           + [0.1, 2 / 3, 1.967657742215285, 999999999999999.9, 9.999999999999999e-5, 1.7976931348623157e308,
              5e-324, 2.2250738585072014e-308, -0.0, 0.30000000000000004, 4.4e22, -1.25, 0.25])
write("roundtrip", [b"," + struct.pack("<%dd" % len(DOUBLES[i:i + 8]), *DOUBLES[i:i + 8])
                    for i in range(0, len(DOUBLES), 8)] + [b"." + struct.pack("<d", 0.5)])
write("session", [p.read_bytes() for p in sorted((CORPUS / "session").iterdir())])


# softext: 10-byte extended operands (significand, then sign and exponent),
# the edges of the format in pairs: zeros, subnormals, the smallest and largest
# normal values, ties of sums and of the rounding to double, infinity.
def ext(negative, exponent, significand):
    return struct.pack("<QH", significand, (0x8000 if negative else 0) | exponent)


TOP = 1 << 63
EDGES = [ext(False, 0, 0), ext(True, 0, 0), ext(False, 0, 1), ext(True, 0, TOP - 1), ext(False, 1, TOP),
         ext(False, 0x7FFE, 2 ** 64 - 1), ext(True, 0x7FFE, 2 ** 64 - 1), ext(False, 16383, TOP),
         ext(False, 16383 - 64, TOP), ext(False, 16383, TOP | 0x400), ext(False, 16383, TOP | 0xC00),
         ext(False, 16383 + 1023, 2 ** 64 - 0x400), ext(False, 16383 - 1075, TOP), ext(False, 0x7FFF, TOP),
         ext(True, 16383 + 62, 2 ** 64 - 1), ext(False, 16383 - 1, TOP | 1)]
write("softext", [b"".join(EDGES[i:i + 4]) for i in range(0, len(EDGES), 4)] + [b"".join(EDGES)])
