#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into corpus/<target>/.

Seeds come from the fixture revisions, from record files that tolmo-kro writes, and from links
and replies like those of the unit tests; the repro-* seeds are the shapes of faults met before.
Usage: make_seeds.py PATH/TO/tolmo-kro
"""
import json
import pathlib
import struct
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
FIXTURES = HERE.parent / "fixtures" / "revisions"
CORPUS = HERE / "corpus"


def compact(value):
    return json.dumps(value, separators=(",", ":"), ensure_ascii=False)


def fixture(name, part):
    return json.loads((FIXTURES / name / f"{part}.json").read_text(encoding="utf-8"))


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    (folder / name).write_bytes(data)


# ---- record files -------------------------------------------------------------------------

def kro(tool, record_type, fields):
    return subprocess.run([tool, "write", record_type], input=compact(fields).encode("utf-8"),
                          stdout=subprocess.PIPE, check=True).stdout


def i32(v):
    return struct.pack("<i", v)


def lps(text):
    data = text.encode("utf-8")
    assert len(data) < 128
    return bytes([len(data)]) + data


def prologue(library="Lib"):
    return b"\x00" + i32(1) + i32(-1) + i32(1) + i32(0) + b"\x0c" + i32(2) + lps(library)


def string_class(name, members):
    out = b"\x05" + i32(1) + lps(name) + i32(len(members))
    out += b"".join(lps(m) for m in members)
    return out + b"\x01" * len(members) + i32(2)


def string_object(object_id, text):
    return b"\x06" + i32(object_id) + lps(text)


def record_seeds(tool):
    values_steps = compact(fixture("values", "steps"))
    values_diagram = compact(fixture("values", "diagram"))
    write("fuzz_record_file", "ambient.kro", kro(tool, "Ambient", {"type": "qa", "client": None}))
    write("fuzz_record_file", "instruction.kro", kro(tool, "Instruction", {"option": "YES"}))
    write("fuzz_record_file", "pictograms-save.kro",
          kro(tool, "PictogramsSave", {"json": '{"total_records":1,"pictograms":[{"id":3,"name":"Gloves"}]}'}))
    write("fuzz_record_file", "log-save.kro",
          kro(tool, "LogSave", {"logId": "0f8e2c1a-1111-4a2b-9c3d-abcdefabcdef", "processId": 43,
                                "processRevisionsId": 9, "jsonHeader": "{}", "type": "Header"}))
    process = {"processId": 43, "processCustomersProcessesId": None, "processName": "Gearbox values",
               "processCertificationCycle": 12, "processAssetsId": 31, "processAssetsName": "Gearbox G-2",
               "processProcessesTypesId": 2, "processProcessesTypesName": "Inspection", "processRevisionsId": 9,
               "processRevisionsCreatedAt": "2022-11-01 08:00:00", "processRevisionsUpdatedAt": "2022-11-30 23:59:59",
               "processRevisionsDuration": "00:30", "processRevisionsComplianceCheck": 0,
               "processRevisionsSequential": 0, "processRevisionsProcessesStatusId": 3,
               "processRevisionsProcessesStatusName": "Published", "processRevisionsCreatedByUserId": 41,
               "processRevisionsCreatedByUserName": "Ana", "processRevisionsUpdatedByUserId": 42,
               "processRevisionsUpdatedByUserName": "Bruno", "processCreatedByUserId": -43,
               "processCreatedByUserName": "Carla", "processUpdatedByUserId": 2147483647,
               "processUpdatedByUserName": "Davi", "jsonDiagram": values_diagram, "jsonSteps": values_steps}
    write("fuzz_record_file", "process-save.kro", kro(tool, "ProcessSave", process))

    # Forms other writers use: a member reference, null runs, two libraries, bytes after the end.
    ambient = prologue() + string_class("Ambient", ["type", "client"])
    write("fuzz_record_file", "member-reference.kro", ambient + string_object(3, "qa") + b"\x09" + i32(3) + b"\x0b")
    write("fuzz_record_file", "null-run-256.kro", ambient + b"\x0d\x02" + b"\x0b")
    write("fuzz_record_file", "null-run.kro", ambient + b"\x0e" + i32(2) + b"\x0b")
    two_libraries = prologue() + b"\x0c" + i32(7) + lps("Other") + string_class("Instruction", ["option"])
    write("fuzz_record_file", "two-libraries.kro", two_libraries + string_object(3, "NO") + b"\x0b")
    write("fuzz_record_file", "trailing-bytes.kro", kro(tool, "Instruction", {"option": "YES"}) + b"\x0b\x00junk")

    # A class record that declares 30,000,000 members with empty names, in 64 bytes.
    balloon = prologue() + b"\x05" + i32(1) + lps("Ambient") + i32(30_000_000)
    write("fuzz_record_file", "repro-member-count-balloon", balloon + b"\x00" * (64 - len(balloon)))


# ---- JSON ---------------------------------------------------------------------------------

def json_seeds():
    for name in ("tour", "values", "compliance"):
        write("fuzz_json", f"{name}-diagram.json", compact(fixture(name, "diagram")))
    for name in ("values", "compliance"):
        write("fuzz_json", f"{name}-steps.json", compact(fixture(name, "steps")))
    ok = {"type": "S", "code": "200", "description": "OK"}
    write("fuzz_json", "pictograms.json", compact({"result": ok, "total_records": 2, "pictograms": [
        {"id": 3, "name": "Gloves", "control": "epi", "photo_url": "https://media.example.com/p/3.jpg"},
        {"id": 5.0, "name": "Helmet", "control": "epi", "photo_url": ""}]}))
    write("fuzz_json", "processes.json", compact({"result": ok, "total_records": 1, "processes": [
        {"id": 41, "name": "Pump inspection", "revisions": [{"id": 7, "updated_at": "2023-05-17 10:20:30"}]}]}))
    write("fuzz_json", "process.json", compact({"result": ok, "total_records": 1,
                                                "process": {"id": 1, "revisions": [{"id": 10}, {}]}}))
    write("fuzz_json", "qr-code.json", '{"type":"processes","id":12}')
    write("fuzz_json", "error-reply.json", '{"result":{"type":"E","code":"401","description":"Invalid Session"}}')
    user = {"id": 7, "name": "Ana", "email": "ana@example.com"}
    write("fuzz_json", "log-header.json", compact({"log_type": "header", "id": "r1", "content": {
        "type": "process", "processes_id": 41, "compliance_check": 1, "processes_name": "Pump",
        "processes_revisions_id": 7, "processes_status_id": 3, "processes_status_name": "Published",
        "diagram": '{"steps":[]}', "duration": "00:30:00", "customers_processes_id": "", "name": "Pump",
        "assets_id": 2, "assets_name": "P-101", "processes_types_id": 1, "created_at": "2024-05-06 07:08:09.123",
        "created_by": user, "updated_at": "", "updated_by": user, "customers_id": 2}}))
    write("fuzz_json", "log-steps.json", compact({"log_type": "steps", "id": "r2", "logs_step": {
        "id": "x", "steps_id": "d1", "activity_id": "run-1", "name": 'Check "valve"', "steps_type": "decision",
        "rule": "between", "value_1": "1", "value_2": "9", "value_type": "integer", "input_value_decision": "yes",
        "selected": 1, "created_at": "", "created_by": user, "updated_at": "", "updated_by": user,
        "pictograms": [4, 7], "content": {"json": '{"a":[1,2]}'}, "evidences": "[]",
        "choices": [2147483647, 0, -3], "input_value": "line 1\nline 2\ttab\\", "compliance_check_not_ok": 2,
        "helps": ""}}))
    write("fuzz_json", "log-evidences.json", compact({"log_type": "evidences", "id": "r3", "logs_step": {
        "evidences": [{"id": "e1", "evidence_type": "photo", "created_at": "", "created_by": user,
                       "url": "evidences/e1.jpg"}]}}))
    write("fuzz_json", "log-status.json", compact({"log_type": "status", "id": "r4", "content": "finished",
                                                   "paused_time": 0, "execution_time": "00:01:02",
                                                   "compliance_check_ok": 3, "compliance_check_nok": 1}))
    write("fuzz_json", "record-dump.json", '{"type":"Instruction","fields":{"option":"YES"}}')
    write("fuzz_json", "numbers.json",
          '{"a":12.0,"b":-0.0,"c":1e308,"d":18446744073709551615,"e":-9223372036854775808,"f":0.1,"g":[1E-5,2]}')
    write("fuzz_json", "unicode-spaces.json", '\u00a0\u3000 {"t":"\\u00e7\\ud83d\\ude00 caf\u00e9"}\u2028\n')
    write("fuzz_json", "deep-within.json", "[" * 500 + "]" * 500)
    write("fuzz_json", "deep-beyond.json", "[" * 600 + "]" * 600)
    write("fuzz_json", "repro-nul-after-object", b"{}\x00x")
    write("fuzz_json", "repro-nul-before-brace", b"{}\x00}")
    # E2 80 begins U+2000-200A; with a third byte that is no continuation it was taken as a space.
    write("fuzz_json", "repro-space-prefix-nul", b"\xe2\x80\x00{ }")
    # 2,000 keys: the shape of a reply that makes key insertion quadratic.
    keys = ",".join(f'"{i:x}":0' for i in range(0x100, 0x100 + 2000))
    write("fuzz_json", "repro-wide-object", "{" + keys + "}")
    # Steps with no-break spaces around them: valid, but kept raw they did not read again.
    write("fuzz_json", "repro-steps-padded-nbsp",
          '\u00a0{"result":{"type":"S"},"total_records":1,"steps":[{"id":"b","steps_type":"begin"}]}\u00a0')


# ---- links --------------------------------------------------------------------------------

def link_seeds():
    scheme = "tolmoconstruction://mylink"
    write("fuzz_link", "full-session",
          scheme + "?client=tolmo?language=pt-BR?link=https://api.example.com?jwt=abc.def.ghi?user_id=7"
          "?user_name=Ana Souza?user_email=ana@example.com?customer_id=2?customer_name=ACME?device_id=d1"
          "?session_id=s1?ambient=qa?arSupport=TRUE?fromLogin=true?modules=2,3,4?json_alerts={\"a\":1}")
    write("fuzz_link", "new-origin-without-token", scheme + "?link=https://evil.example.net/api")
    write("fuzz_link", "credentials-trick", scheme + "?link=https://api.example.com@evil.example.net")
    write("fuzz_link", "other-port", scheme + "?link=https://API.example.com:8443/v2?fromLogin=false")
    write("fuzz_link", "key-inside-value", scheme + "?user_name=client=Bob?modules=2modules=3")
    write("fuzz_link", "unconvertible", scheme + "?user_id=abc?customer_id=-2147483648?arSupport=yes?user_id=")
    write("fuzz_link", "empty-parts", scheme + "??foo=bar?")
    write("fuzz_link", "key-in-first-part", "client=evil://mylink?ambient=dev")
    write("fuzz_link", "repro-jwt-repeated", scheme + "?" + "jwt=" * 4000 + "token")
    write("fuzz_link", "repro-user-id-plus-minus", scheme + "?user_id=+-1")


# ---- revisions ----------------------------------------------------------------------------

NEXT, BACK, YES, NO, ALTERNATIVE, VALIDATE, OTHER = 0, 2, 3, 4, 5, 6, 7


def action(op, arg=0):
    return bytes([op | (arg << 3)])


def walk(*actions):
    return b"".join(action(*a) if isinstance(a, tuple) else action(a) for a in actions)


def revision(steps, diagram, settings, actions):
    return compact(steps).encode("utf-8") + b"\x00" + compact(diagram).encode("utf-8") + b"\x00" + \
        bytes([settings]) + actions


def revision_seeds():
    evidence = (OTHER, 0)
    settle = (BACK, 1)
    help_and_picture = [(OTHER, 1), (OTHER, 2), (OTHER, 3), (OTHER, 4), (OTHER, 6)]
    tour = walk(NEXT, *help_and_picture, NEXT, evidence, NEXT, YES, NEXT, YES, NEXT, NO, NEXT, YES, NEXT,
                evidence, YES, NEXT, evidence, YES, NEXT, ALTERNATIVE, (ALTERNATIVE, 1), settle, evidence,
                YES, NEXT, ALTERNATIVE, (ALTERNATIVE, 1), NEXT, ALTERNATIVE, (ALTERNATIVE, 1), ALTERNATIVE, NEXT,
                (VALIDATE, 6), (VALIDATE, 11), (VALIDATE, 10), NEXT)
    write("fuzz_revision", "tour", revision(fixture("tour", "steps"), fixture("tour", "diagram"), 0, tour))
    # Captures answered later in every way, and a data folder that fills up and empties again.
    wait_for = (OTHER, 8)
    answer = lambda how: (OTHER, 6 | how << 3)
    full = (OTHER, 7 | 3 << 3)
    camera = walk(NEXT, NEXT, wait_for, answer(2), wait_for, answer(3), wait_for, answer(1), wait_for, answer(0),
                  full, NEXT, (OTHER, 4), NEXT, full, NEXT, NEXT, YES, (OTHER, 7), NEXT, YES, (OTHER, 7 | 1 << 3))
    write("fuzz_revision", "tour-camera-answers",
          revision(fixture("tour", "steps"), fixture("tour", "diagram"), 0, camera))
    values = walk(NEXT, (VALIDATE, 0), (VALIDATE, 6), (VALIDATE, 4), NEXT, (VALIDATE, 13), (VALIDATE, 12), NEXT,
                  (VALIDATE, 15), (VALIDATE, 16), NEXT, settle, settle, (VALIDATE, 5), NEXT, (VALIDATE, 12), NEXT,
                  (VALIDATE, 11), NEXT, NEXT, NEXT)
    write("fuzz_revision", "values", revision(fixture("values", "steps"), fixture("values", "diagram"), 1, values))
    compliance = walk(NEXT, NO, NEXT, YES, NEXT, (VALIDATE, 12), YES, NEXT, ALTERNATIVE, (NO, 1), NEXT, YES,
                      (YES, 1), NEXT, settle, (NO, 1), YES, NEXT, YES, NEXT, (ALTERNATIVE, 1), YES, NEXT, YES,
                      NEXT, NEXT)
    write("fuzz_revision", "compliance",
          revision(fixture("compliance", "steps"), fixture("compliance", "diagram"), 4 | 2, compliance))

    # A cycle through a decision, repeated ids and a total far above the steps present.
    step = lambda i, t, **kw: {"id": i, "name": i, "title": i, "steps_type": t, "evidence": "not_applicable", **kw}
    steps = {"total_records": 2147483647, "steps": [
        step("b", "begin"), step("n", "normal"), step("n", "instruction", evidence="photo"),
        step("d", "decision", rule="between", value_1="1", value_2="5", value_type="integer"),
        step("e", "epi", contents=[{"id": "epi1", "type": "I", "title": "Gloves"}] * 3), step("z", "end")]}
    node = lambda i, t, *targets: {"id": i, "type": t, "title": i,
                                   "targets": [{"id": x, "caption": c} for x, c in targets]}
    diagram = {"diagram": {"steps": [
        node("b", "begin", ("n", "")), node("n", "normal", ("d", "")), node("n", "normal", ("z", "")),
        node("d", "decision", ("e", "yes"), ("n", "no")), node("e", "epi", ("d", "")), node("z", "end")]}}
    cycle = walk(*([NEXT, NEXT, NO, (VALIDATE, 5), NEXT, NEXT, YES, NEXT] * 6), settle, settle, settle)
    write("fuzz_revision", "cycle-repeated-ids", revision(steps, diagram, 0, cycle))


# ---- synchronisation ----------------------------------------------------------------------

USER = {"id": 7, "name": "Ana", "email": "ana@example.com"}


def step_record(urls, record_id="S1"):
    evidences = [{"id": f"ev{i + 1}", "evidence_type": "photo", "created_at": "2026-03-01 10:00:00.000",
                  "created_by": USER, "url": url} for i, url in enumerate(urls)]
    return compact({"log_type": "step", "id": record_id, "logs_step": {
        "id": record_id, "name": "Photo of the gauge", "evidences": evidences, "input_value": ""}})


def link_reply(evidence_id, result="S"):
    return compact({"result": {"type": result}, "url": f"https://cdn.test/ev/{evidence_id}.jpg",
                    "url_upload": f"https://up.test/put/{evidence_id}"})


def evidence_link_seeds():
    def seed(name, record, flags, *replies):
        write("fuzz_evidence_link", name, "\0".join([record, chr(flags), *replies]))
    seed("one-photo", step_record(["photo?G1"]), 0, link_reply("G1"))
    seed("two-around-uploaded", step_record(["photo?G1", "https://cdn.test/ev/old.jpg", "video?V3"]), 0,
         link_reply("G1"), link_reply("V3"))
    seed("second-refused", step_record(["photo?G1", "photo?G2"]), 0, link_reply("G1"), link_reply("G2", "E"))
    seed("upload-fails", step_record(["photo?G1"]), 2, link_reply("G1"))
    seed("post-refused", step_record(["video?V1"]), 4, link_reply("V1"))
    seed("no-files", step_record(["photo?G1", "photo?../x", "photo?"]), 1, link_reply("G1"))
    seed("reply-not-json", step_record(["photo?G1"]), 0, "<html>502</html>")
    seed("url-with-query", step_record(["photo?G1"]), 0,
         compact({"result": {"type": "S"}, "url": "https://cdn.test/e.jpg?sig=1", "url_upload": "https://up/1"}))
    seed("begin-record", compact({"log_type": "begin", "id": "b", "logs_step": {"evidences": ""}}), 0)
    # A pending url that begins another, and one the record holds escaped: both were rewritten as
    # raw text, which corrupted the other evidence or kept the url while its file was deleted.
    seed("repro-pending-url-prefix", step_record(["photo?ab", "photo?abc"]), 0, link_reply("x"), link_reply("y"))
    seed("repro-pending-url-escaped", step_record(['photo?a"b']), 0, link_reply("x"))


def folder_entry(name, kind, content):
    if isinstance(content, str):
        content = content.encode("utf-8")
    name = name.encode("utf-8")
    return bytes([len(name)]) + name + bytes([kind]) + struct.pack("<H", len(content)) + content


def sync_folder_seeds(tool):
    LOGS, RECORD, EVIDENCE, ANYWHERE = 0, 1, 2, 3

    def seed(name, decisions, *entries):
        write("fuzz_sync_folder", name, bytes([len(decisions)]) + bytes(decisions) + b"".join(entries))
    header = compact({"log_type": "header", "id": "h1", "content": {"type": "process", "processes_id": 41}})
    status = compact({"log_type": "status", "id": "s9", "content": "finished"})
    seed("three-records-accepted", [0],
         folder_entry("a.kro", RECORD, header), folder_entry("b.kro", RECORD, status),
         folder_entry("c.kro", RECORD, step_record(["https://cdn.test/ev/old.jpg"])))
    seed("evidences-then-post", [0, 0, 0, 0, 0],
         folder_entry("a.kro", RECORD, step_record(["photo?G1", "video?V2"])),
         folder_entry("G1.jpg", EVIDENCE, "\xff\xd8 jpeg"), folder_entry("V2.mp4", EVIDENCE, "mp4"))
    seed("one-refused-of-four", [0, 1, 0, 0, 1],
         *[folder_entry(f"r{i}.kro", RECORD, status) for i in range(4)])
    seed("link-refused-upload-fails", [1, 0, 1, 0, 0],
         folder_entry("a.kro", RECORD, step_record(["photo?G1", "photo?G2"])),
         folder_entry("b.kro", RECORD, step_record(["photo?G3"])),
         *[folder_entry(f"G{i}.jpg", EVIDENCE, "jpeg") for i in (1, 2, 3)])
    seed("odd-names", [0, 2, 3],
         folder_entry(".kro", RECORD, status), folder_entry("UPPER.KRO", RECORD, status),
         folder_entry("x.kro.bak", RECORD, status), folder_entry("notes.txt", LOGS, "plain text"),
         folder_entry("logs/deeper/y.kro", ANYWHERE, status), folder_entry("z.kro", ANYWHERE, status))
    seed("damaged-records", [0],
         folder_entry("empty.kro", LOGS, b""), folder_entry("junk.kro", LOGS, b"\x00\x01\x00\x00\x00\xff"),
         folder_entry("not-object.kro", RECORD, "[1,2]"), folder_entry("not-json.kro", RECORD, "{"),
         folder_entry("nul.kro", RECORD, b"{}\x00x"))
    if tool:
        save = kro(tool, "LogSave", {"logId": "L1", "processId": 7, "processRevisionsId": 3,
                                     "jsonHeader": step_record(["photo?G1"]), "type": "Step"})
        seed("record-from-the-tool", [0, 0, 0], folder_entry("t.kro", LOGS, save),
             folder_entry("G1.jpg", EVIDENCE, "jpeg"))
        # The same record cut short, and with a string length far beyond the file.
        seed("record-cut-short", [0], folder_entry("t.kro", LOGS, save[: len(save) // 2]))
        grown = bytearray(save)
        at = grown.find(b"L1") - 1
        grown[at] = 0x7f
        seed("record-huge-length", [0], folder_entry("t.kro", LOGS, bytes(grown)))


# ---- QR lookup ----------------------------------------------------------------------------

QR_FIXTURES = HERE.parent / "fixtures" / "qr"


def pnm_scaled(name, size, colour=False):
    """The fixture QR picture scaled down to size x size (nearest sample), as P5 or P6."""
    data = (QR_FIXTURES / name).read_bytes()
    fields = data.split(maxsplit=4)
    width, height, samples = int(fields[1]), int(fields[2]), fields[4]
    out = bytearray()
    for y in range(size):
        row = int((y + 0.5) * height / size) * width
        for x in range(size):
            v = samples[row + int((x + 0.5) * width / size)]
            out += bytes([v, v, v]) if colour else bytes([v])
    return (b"P6" if colour else b"P5") + b"\n%d %d\n255\n" % (size, size) + bytes(out)


def qr_seeds():
    TEXT, PICTURE, OFFLINE, SAVED = 0, 1, 2, 4

    def seed(name, mode, payload):
        write("fuzz_qr_payload", name, bytes([mode]) + (payload.encode("utf-8") if isinstance(payload, str) else payload))
    seed("process-42", TEXT, '{"type":"processes","id":42}')
    seed("process-42-saved-offline", TEXT | SAVED | OFFLINE, '{"type":"processes","id":42}')
    seed("process-negative-saved", TEXT | SAVED, '{"id":-1,"type":"processes","extra":[1,2]}')
    seed("plain-number", TEXT, "42")
    seed("words-missing", TEXT, '{"processes":1,"id":2}')
    seed("id-as-text", TEXT, '{"type":"processes","id":"42"}')
    seed("id-fraction", TEXT, '{"type":"processes","id":4.2e1}')
    seed("id-too-large", TEXT, '{"type":"processes","id":2147483648}')
    seed("words-in-strings", TEXT, '[" type processes id "]')
    seed("spaces-around", TEXT, ' \n {"type":"x","processes":0,"id":7}\t')
    # No-break spaces around a process code: it passed the test, then read as process 0.
    seed("repro-nbsp-padded-code", TEXT, '\u00a0{"type":"processes","id":42}\u00a0')
    seed("repro-id-beyond-32-bits", TEXT, '{"type":"processes","id":9223372036854775808}')
    seed("picture-process-41", PICTURE, pnm_scaled("process-41.pgm", 50))
    seed("picture-colour-process-41", PICTURE, pnm_scaled("process-41.pgm", 50, colour=True))
    seed("picture-plain-number", PICTURE | OFFLINE, pnm_scaled("plain-number.pgm", 50))
    seed("picture-comment-header", PICTURE, b"P5 # made by hand\n4 2 255\n" + bytes(8))


# ---- platform replies ---------------------------------------------------------------------

DEMO = HERE.parent.parent / "platform-sim" / "data" / "demo"


def platform_reply_seeds():
    LOOKUP, CODE, CODE_DOWNLOAD, NAME, EQUIPMENT, DOWNLOAD, SYNC = range(7)
    OK, E500, E401, E404, MEDIA = 0, 1, 2, 3, 4
    PARSED_AWAY, BEYOND_CAP = 2 << 3, 3 << 3
    ok = {"type": "S", "code": "200", "description": "OK"}

    def seed(name, flow, status, *replies):
        write("fuzz_platform_reply", name, bytes([flow, status]) + b"\0".join(
            r if isinstance(r, bytes) else (r if isinstance(r, str) else compact(r)).encode("utf-8") for r in replies))
    demo_process = json.loads((DEMO / "processes" / "41" / "process.json").read_text(encoding="utf-8"))
    demo_process["revisions"] = demo_process["revisions"][-1:]
    demo_process["revisions"][0]["processes_status"] = {"id": 1, "name": "Active"}
    process = {"result": ok, "total_records": 1, "process": demo_process}
    listed = {"result": ok, "total_records": 2, "processes": [
        {"id": 41, "name": "Pump inspection", "processes_types": {"id": 1},
         "revisions": [{"id": 7, "updated_at": "2023-05-17 10:20:30", "updated_by_user": {"name": "Ana"},
                        "processes_status": {"name": "Active"}}]},
        {"id": -2147483648, "name": "Odd id", "revisions": []}]}
    assets = {"result": ok, "total_records": 3,
              "assets": json.loads((DEMO / "assets.json").read_text(encoding="utf-8"))}
    diagram = {"result": ok, "diagram": {"steps": [{"id": "b", "type": "begin", "targets": [{"id": "n"}]},
                                                   {"id": "n", "type": "normal", "targets": []}]}}
    media = lambda t, i, url: {"id": i, "type": t, "title": i, "url": url}
    steps = {"result": ok, "total_records": 3, "steps": [
        {"id": "b", "steps_type": "begin"},
        {"id": "n", "steps_type": "normal", "contents": [
            media("I", "c1", "https://media.test/a.jpg"), media("A", "c2", "https://media.test/b.WAV"),
            media("V", "../c3", "https://media.test/c.mp4"), media("I", "a/b", "https://media.test/d.jpg"),
            media("question-audio", "q..1", "https://media.test/e.ogg")],
         "helps": [media("V", "h1", "https://media.test/h.mp4")]},
        {"id": "i", "steps_type": "instruction", "pictograms": [1, 2],
         "contents": [media("what", "w1", "")]}]}
    pictograms = {"result": ok, "total_records": 3, "pictograms": [
        {"id": 1, "name": "Helmet", "control": "EPI-01", "photo_url": "https://media.test/p1.jpg"},
        {"id": -7, "name": "Gloves", "control": "EPI-02", "photo_url": "https://media.test/p2.jpg"},
        {"id": 2147483647, "name": "Lockout", "control": "SEG-04", "photo_url": ""}]}
    refused = {"result": {"type": "E", "code": "400", "description": "Process not found"}}
    expired = {"result": {"type": "E", "code": "401", "description": "Invalid Session"}}
    seed("lookup-found", LOOKUP, OK, process)
    seed("lookup-refused-then-expired", LOOKUP, E404, refused, expired)
    seed("lookup-success-without-word", LOOKUP, OK, {"result": ok}, {"result": ok, "total_records": 0})
    seed("code-list", CODE, OK, listed)
    seed("code-none-then-html", CODE, E500, {"result": ok, "total_records": 0}, "<html>500</html>")
    seed("code-item-download", CODE_DOWNLOAD, OK, listed, process, diagram, steps, pictograms)
    seed("name-expired", NAME, E401, expired)
    seed("name-list-short", NAME, OK, dict(listed, total_records=2147483647))
    seed("equipment", EQUIPMENT, OK, assets, listed)
    seed("equipment-photo-from-reply", EQUIPMENT, OK | MEDIA, assets, b"\xff\xd8\xff\xe0 photo", listed)
    seed("details-download", DOWNLOAD, OK, process, diagram, steps, pictograms)
    seed("details-download-media-fail", DOWNLOAD, OK | MEDIA, process, diagram, steps, b"img", b"", b"img")
    seed("details-inactive", DOWNLOAD, OK, dict(process, process=dict(demo_process, revisions=[
        dict(demo_process["revisions"][0], processes_status={"id": 2, "name": "Inactive"})])))
    seed("details-steps-refused", DOWNLOAD, OK, process, diagram, refused)
    seed("sync-sent", SYNC, OK, link_reply("G1"), {"result": ok})
    seed("sync-link-refused", SYNC, OK, refused)
    seed("sync-post-refused", SYNC, OK, link_reply("G1"), refused)
    # A link reply that echoes the session token (the rig's): the sync quoted it whole in the log.
    echoed = dict(json.loads(link_reply("G1")), echo="eyJhbGciOiJIUzI1NiJ9.h0me.fuzz-t0k3n")
    seed("repro-token-in-link-reply", SYNC, OK, echoed, {"result": ok})
    # A platform url with a query that carries the token; the refused post leaves it stored, and
    # the next pass named it in a diagnostic line.
    signed = dict(json.loads(link_reply("G1")), url="https://cdn.test/ev/G1.jpg?sig=eyJhbGciOiJIUzI1NiJ9.h0me.fuzz-t0k3n")
    seed("repro-token-in-stored-url", SYNC, OK, signed, refused)
    # Long replies: parsed off the frame thread, or refused beyond their cap before they are read
    # (a 100 MB lookup was shown, a 60 MB steps reply parsed before its size was refused).
    seed("lookup-parsed-away", LOOKUP, OK | PARSED_AWAY, process)
    seed("download-parsed-away", DOWNLOAD, OK | PARSED_AWAY, process, diagram, steps, pictograms)
    seed("repro-lookup-beyond-cap", LOOKUP, OK | BEYOND_CAP, refused, process)
    seed("repro-download-beyond-cap", DOWNLOAD, OK | BEYOND_CAP, process, diagram, steps, pictograms)
    seed("sync-link-beyond-cap", SYNC, OK | BEYOND_CAP, link_reply("G1"), {"result": ok})
    # Steps with no-break spaces around them were saved raw and opened as an inconsistent revision.
    seed("repro-steps-padded-nbsp", DOWNLOAD, OK, process, diagram, "\u00a0" + compact(steps) + "\u00a0", pictograms)
    # An id of 2^63 in a list became process 0, asked for and saved as 0.kro.
    beyond = {"result": ok, "total_records": 1, "processes": [dict(listed["processes"][0], id=2 ** 63)]}
    seed("repro-id-beyond-32-bits", CODE_DOWNLOAD, OK, beyond, process, diagram, steps)


# ---- message markup -----------------------------------------------------------------------

def markup_seeds():
    write("fuzz_message_markup", "refusal",
          "Unable to search for processes. Try again.\n<b><#ac1e1e>Erro: Em manutenção</color></b>")
    write("fuzz_message_markup", "delete-question",
          "Do you really want to delete the process <b><#ac1e1e>Pump P-101</color></b>?")
    write("fuzz_message_markup", "hostile-description",
          "\n<b><#ac1e1e>Erro: <img src=\"http://127.0.0.1:9/x\"><a href='x'>a</a> &amp; &lt;b&gt;</color></b>")
    write("fuzz_message_markup", "unbalanced", "</b></color><b><#AC1E1E>x</b>y<#zzzzzz>\r\n  z")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_seeds.py PATH/TO/tolmo-kro")
    record_seeds(sys.argv[1])
    json_seeds()
    link_seeds()
    revision_seeds()
    evidence_link_seeds()
    sync_folder_seeds(sys.argv[1])
    qr_seeds()
    platform_reply_seeds()
    markup_seeds()


if __name__ == "__main__":
    main()
