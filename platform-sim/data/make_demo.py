#!/usr/bin/env python3
"""Writes the demo data set of platform-sim into demo/: processes of both types with their
revisions, the assets, the pictogram catalogue and the media of every kind.

The three fixture revisions of tests/fixtures/revisions/ are taken as they are (steps and diagram),
with each media item's "url" pointing at a file under demo/media/. Media are made with ffmpeg
(apt-get install -y ffmpeg), labelled with their item so that a person sees which one is shown.
Only needed to remake the data set; platform-sim reads the committed files. Rewrites in place the
processes 41 to 46, their media, the assets and the pictograms; other processes are left alone."""
import copy
import json
import os
import shutil
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DEMO = os.path.join(HERE, "demo")
FIXTURES = os.path.join(HERE, "..", "..", "tests", "fixtures", "revisions")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

IMAGE_KINDS = {"I", "question-image"}
VIDEO_KINDS = {"V", "question-video"}
AUDIO_KINDS = {"A", "question-audio"}

ANA = {"id": 7, "name": "Ana Souza", "email": "ana.souza@tolmo.example"}
BRUNO = {"id": 9, "name": "Bruno Lima", "email": "bruno.lima@tolmo.example"}
ACTIVE = {"id": 1, "name": "Active"}
INACTIVE = {"id": 2, "name": "Inactive"}
MAINTENANCE = {"id": 1, "name": "Maintenance"}
INSPECTION = {"id": 2, "name": "Inspection"}

ASSETS = [
    {"id": 101, "name": "Pump P-101", "photo_url": "assets/pump-p101.jpg"},
    {"id": 102, "name": "Compressor C-7", "photo_url": "assets/compressor-c7.png"},
    {"id": 103, "name": "Gearbox G-2", "photo_url": ""},
]

PICTOGRAMS = [
    (1, "Helmet required", "EPI-01", "jpg"),
    (2, "Gloves required", "EPI-02", "jpg"),
    (3, "Ear protection", "EPI-03", "jpg"),
    (4, "Lockout", "SEG-04", "jpg"),
    (5, "Hot surface", "SEG-05", "png"),
    (6, "Eye protection", "EPI-06", "jpg"),
]


# ---- media -------------------------------------------------------------------------------------

def ffmpeg(args, out, label=None):
    os.makedirs(os.path.dirname(out), exist_ok=True)
    cmd = ["ffmpeg", "-hide_banner", "-loglevel", "error", "-y"] + args
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(label or "")
        textfile = f.name
    try:
        cmd = [a.replace("@TEXT@", textfile) for a in cmd]
        subprocess.run(cmd + ["-fflags", "+bitexact", "-map_metadata", "-1", out], check=True)
    finally:
        os.unlink(textfile)


def drawtext(size):
    return (f"drawtext=fontfile={FONT}:textfile=@TEXT@:fontsize={size}:fontcolor=white:"
            "box=1:boxcolor=black@0.55:boxborderw=4:x=(w-text_w)/2:y=(h-text_h)/2")


def make_image(rel, label, fmt="jpg"):
    out = os.path.join(DEMO, "media", rel)
    args = ["-f", "lavfi", "-i", "testsrc=size=160x120:rate=1", "-vf", drawtext(16), "-frames:v", "1"]
    if fmt == "png":
        args += ["-f", "image2", "-c:v", "png"]
    else:
        args += ["-f", "mjpeg", "-q:v", "6", "-flags:v", "+bitexact"]
    ffmpeg(args, out, label)


def make_video(rel, label):
    out = os.path.join(DEMO, "media", rel)
    ffmpeg(["-f", "lavfi", "-i", "testsrc=size=160x120:rate=10", "-t", "1", "-vf", drawtext(16),
            "-pix_fmt", "yuv420p", "-c:v", "libx264", "-preset", "veryslow", "-crf", "35",
            "-flags:v", "+bitexact", "-movflags", "+faststart"], out, label)


def make_audio(rel, frequency):
    out = os.path.join(DEMO, "media", rel)
    args = ["-f", "lavfi", "-i", f"sine=frequency={frequency}:duration=0.5", "-ac", "1", "-ar", "8000"]
    if rel.endswith(".mp3"):
        args += ["-b:a", "16k"]
    ffmpeg(args + ["-flags:a", "+bitexact"], out)


# ---- revisions ---------------------------------------------------------------------------------

def audio_extension(url):
    lower = url.lower()
    return ".wav" if ".wav" in lower else ".mp3"


def lay_out_media(pid, steps):
    """Points every media item of the steps at a file under media/<pid>/ and makes that file."""
    tone = 440
    for step in steps:
        picture_step = step["steps_type"] in ("epi", "tool")
        for item in step.get("helps", []) + step.get("contents", []):
            kind = item.get("type", "")
            label = f"{pid} {item['id']}\n{item.get('name') or item.get('title') or ''}"
            if kind in IMAGE_KINDS or picture_step:
                item["url"] = f"{pid}/{item['id']}.jpg"
                make_image(item["url"], label)
            elif kind in VIDEO_KINDS:
                item["url"] = f"{pid}/{item['id']}.mp4"
                make_video(item["url"], label)
            elif kind in AUDIO_KINDS:
                item["url"] = f"{pid}/{item['id']}{audio_extension(item.get('url', ''))}"
                make_audio(item["url"], tone)
                tone += 110
    return steps


def fixture(name):
    folder = os.path.join(FIXTURES, name)
    with open(os.path.join(folder, "steps.json"), encoding="utf-8") as f:
        steps = json.load(f)["steps"]
    with open(os.path.join(folder, "diagram.json"), encoding="utf-8") as f:
        diagram = json.load(f)["diagram"]
    return steps, diagram


def small_revision(pid, title, kind="normal", contents=None):
    """A short revision of its own: begin, one step, end."""
    step = {"id": "s1", "name": title, "title": title, "steps_type": kind, "evidence": "not_applicable",
            "target": "", "rule": "", "value_1": "", "value_2": "", "value_type": "", "pictograms": [],
            "content": "", "permited_input": 0, "process": {"id": pid, "name": ""}, "helps": [],
            "contents": contents or []}
    begin = dict(copy.deepcopy(step), id="b", name="Start", title="Start", steps_type="begin", contents=[])
    end = dict(copy.deepcopy(step), id="end", name="End", title="End", steps_type="end", contents=[])
    steps = [begin, step, end]
    diagram = {"steps": [
        {"id": "b", "type": "begin", "title": "b", "targets": [{"id": "s1", "caption": ""}]},
        {"id": "s1", "type": kind, "title": "s1", "targets": [{"id": "end", "caption": ""}]},
        {"id": "end", "type": "end", "title": "end", "targets": []},
    ]}
    return steps, diagram


def text_item(cid, kind, pos, title="", long="", name=""):
    return {"id": cid, "type": kind, "title": title, "name": name, "url": "", "position": pos,
            "content_short": "", "content_long": long, "information": ""}


def revision(rid, created, updated, status, duration="00:30:00", compliance=0, by=ANA):
    return {"id": rid, "created_at": created, "updated_at": updated, "duration": duration,
            "compliance_check": compliance, "sequential": 1, "processes_status": status,
            "created_by_user": ANA, "updated_by_user": by}


# ---- the data set ------------------------------------------------------------------------------

def write_json(rel, value):
    path = os.path.join(DEMO, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f, ensure_ascii=False, indent=1)
        f.write("\n")


def process(pid, name, ptype, asset, code, revisions, cycle=12, active=1):
    return {"id": pid, "name": name, "customers_processes_id": code, "certification_cycle": cycle,
            "active": active, "assets": None if asset is None else {"id": asset["id"], "name": asset["name"]},
            "processes_types": ptype, "created_by_user": ANA, "updated_by_user": BRUNO, "revisions": revisions}


def write_process(record, published):
    """published: revision id -> (steps, diagram)."""
    pid = record["id"]
    write_json(f"processes/{pid}/process.json", record)
    for rid, (steps, diagram) in published.items():
        write_json(f"processes/{pid}/revisions/{rid}/steps.json", lay_out_media(pid, steps))
        write_json(f"processes/{pid}/revisions/{rid}/diagram.json", diagram)


OWNED = ["processes/41", "processes/42", "processes/43", "processes/44", "processes/45", "processes/46",
         "media/41", "media/42", "media/46", "media/assets", "media/pictograms"]


def main():
    # Only what this script writes; a process added by hand under another id stays.
    for owned in OWNED:
        shutil.rmtree(os.path.join(DEMO, owned), ignore_errors=True)
    pump, compressor, gearbox = ASSETS

    write_json("assets.json", ASSETS)
    make_image(pump["photo_url"], "Pump P-101")
    make_image(compressor["photo_url"], "Compressor C-7", "png")

    write_json("pictograms.json", [{"id": i, "name": n, "control": c, "photo_url": f"pictograms/{i}.{ext}"}
                                   for i, n, c, ext in PICTOGRAMS])
    for i, n, _, ext in PICTOGRAMS:
        make_image(f"pictograms/{i}.{ext}", n, ext)

    # The fixture revisions, each the chosen (active, highest id) revision of its process.
    write_process(process(41, "Pump inspection", INSPECTION, pump, "PMP-101", [
        revision(5, "2022-03-01 08:00:00", "2022-03-02 09:00:00", INACTIVE),
        revision(6, "2022-09-12 08:00:00", "2022-09-12 10:15:00", ACTIVE),
        revision(7, "2023-05-10 09:00:00", "2023-05-17 10:20:30", ACTIVE, "00:45:00", 0, BRUNO),
    ]), {6: small_revision(41, "Look at the pump", contents=[text_item("c1", "T", 1, "Pump", "Walk around it.")]),
         7: fixture("tour")})
    write_process(process(42, "Compressor round", MAINTENANCE, compressor, "CMP-7", [
        revision(3, "2023-02-01 07:30:00", "2023-02-01 07:30:00", INACTIVE),
        revision(8, "2023-12-20 14:00:00", "2024-01-02 08:00:00", ACTIVE, "00:20:00", 1),
    ]), {8: fixture("compliance")})
    write_process(process(43, "Gearbox values", MAINTENANCE, gearbox, "GBX-2", [
        revision(9, "2022-11-01 12:00:00", "2022-11-30 23:59:59", ACTIVE, "00:10:00"),
    ]), {9: fixture("values")})

    # An archived process: found by QR code and in lists, refused by the active-only lookup.
    write_process(process(44, "Boiler check (archived)", MAINTENANCE, compressor, "BLR-1", [
        revision(10, "2021-06-01 08:00:00", "2021-06-01 08:00:00", ACTIVE),
    ], active=0), {10: small_revision(44, "Read the boiler gauge")})
    # Every revision inactive; no asset, no local code, no certification cycle.
    write_process(process(45, "Valve inspection", INSPECTION, None, None, [
        revision(11, "2023-04-01 08:00:00", "2023-04-01 08:00:00", INACTIVE),
        revision(12, "2023-08-01 08:00:00", "2023-08-03 16:45:00", INACTIVE),
    ], cycle=None), {})
    # A maintenance process on the pump beside its inspection, with pictograms and a tool picture.
    write_process(process(46, "Pump lubrication", MAINTENANCE, pump, "PMP-101-L", [
        revision(13, "2024-02-05 10:00:00", "2024-02-06 11:30:00", ACTIVE, "00:15:00"),
    ]), {13: lubrication()})


def lubrication():
    steps, diagram = small_revision(46, "Grease the bearings", "instruction", [
        text_item("w1", "what", 1, long="Grease both bearings."),
        text_item("w2", "how", 2, long="Three strokes of the grease gun each."),
    ])
    steps[1]["pictograms"] = [2, 6]
    tool = dict(copy.deepcopy(steps[1]), id="t1", name="Tools", title="Tools", steps_type="tool", pictograms=[],
                contents=[text_item("gun", "tool", 1, name="Grease gun")])
    steps.insert(2, tool)
    diagram["steps"][1]["targets"] = [{"id": "t1", "caption": ""}]
    diagram["steps"].insert(2, {"id": "t1", "type": "tool", "title": "t1", "targets": [{"id": "end", "caption": ""}]})
    return steps, diagram


if __name__ == "__main__":
    main()
