#!/usr/bin/env python3
"""Writes the performance table of README.md from the results scripts/bench leaves in a folder.

usage: bench_table.py RESULTS_DIR README.md

Only the text between the table's two markers is rewritten; where README.md has no markers yet,
a "Performance" section holding them goes before "## Layout".
"""
import datetime
import json
import os
import platform
import re
import sys

BEGIN = "<!-- performance table: written by scripts/bench -->"
END = "<!-- end of performance table -->"
SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def medians(path):
    """Benchmark name -> its median run (real_time in seconds, counters as they are)."""
    if not os.path.exists(path):
        return {}
    found = {}
    for run in json.load(open(path))["benchmarks"]:
        if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
            continue
        name = run["run_name"] if run.get("run_type") == "aggregate" else run["name"]
        run = dict(run)
        run["seconds"] = run["real_time"] * SECONDS[run["time_unit"]]
        found[name] = run
    return found


def time_text(seconds):
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6), ("ns", 1e-9)):
        if seconds >= scale:
            value = seconds / scale
            return f"{value:,.0f} {unit}" if value >= 100 else f"{value:.3g} {unit}"
    return f"{seconds * 1e9:.2g} ns"


def pass_instructions(results):
    """Instructions a pass runs in the modules' own code, and in the host's (with libc and libm)."""
    path = os.path.join(results, "pass.callgrind")
    if not os.path.exists(path):
        return None
    names, by_object, current, skip = {}, {}, "?", False
    for line in open(path, errors="replace"):
        line = line.rstrip("\n")
        for key in ("ob=", "cob="):
            if line.startswith(key):
                match = re.match(r"\((\d+)\)\s*(.*)", line[len(key):])
                if match:
                    if match.group(2):
                        names[match.group(1)] = match.group(2)
                    name = names.get(match.group(1), "?")
                else:
                    name = line[len(key):]
                if key == "ob=":
                    current = name
                break
        else:
            if line.startswith("calls="):
                skip = True
            elif re.match(r"^[+\-*]?\d*\s+\d+", line) and not line.startswith(("fn=", "fl=")):
                cost = int(line.split()[1])
                if skip:
                    skip = False
                else:
                    by_object[current] = by_object.get(current, 0) + cost
    passes = 100
    modules = sum(cost for name, cost in by_object.items() if "gauges/" in name) / passes
    host = sum(cost for name, cost in by_object.items() if "gauges/" not in name) / passes
    return modules, host


def main():
    results, readme = sys.argv[1], sys.argv[2]
    host = medians(os.path.join(results, "host_bench.json"))
    render = medians(os.path.join(results, "render_bench.json"))
    instances = medians(os.path.join(results, "instances_bench.json"))
    rows = []

    def row(what, measured, floor="–", ratio="–", target="–", met=None):
        mark = "" if met is None else ("met" if met else "**missed**")
        rows.append(f"| {what} | {measured} | {floor} | {ratio} | {target} | {mark} |")

    counts = pass_instructions(results)
    pass_run = host.get("Pass/default_panel")
    if pass_run:
        gauges = int(pass_run.get("gauges", 16))
        share = counts[1] / (counts[0] + counts[1]) if counts else None
        host_s = pass_run["seconds"] * share if share else pass_run["seconds"]
        row(f"one update pass of the default panel ({gauges} gauges), wall time",
            time_text(pass_run["seconds"]) + (f"; the host's {share:.0%} of it {time_text(host_s)}" if share else ""),
            target="host's work < 20 µs", met=host_s < 20e-6)
    if counts:
        row("the same pass under callgrind: instructions",
            f"modules {counts[0]:,.0f}; host {counts[1]:,.0f}",
            target="modules < 10,000", met=counts[0] < 10000)
    for scale in (1, 2):
        over = render.get(f"Floor_Over/scale:{scale}")
        memcpy = render.get(f"Floor_Memcpy/scale:{scale}")
        for smooth in (0, 1):
            frame = render.get(f"Frame/full/scale:{scale}/smooth:{smooth}")
            if not frame or not over:
                continue
            ratio = frame["seconds"] / over["seconds"]
            row(f"a full frame, scale {scale}, {'smooth' if smooth else 'nearest'}", time_text(frame["seconds"]),
                f"OVER {time_text(over['seconds'])}; memcpy {time_text(memcpy['seconds'])}" if memcpy else
                f"OVER {time_text(over['seconds'])}",
                f"{ratio:.2f}× OVER", "≤ 1.5× OVER", ratio <= 1.5)
    full = render.get("Frame/full/scale:1/smooth:0")
    for name, what, limit in (("Frame/unchanged/scale:1/smooth:0", "a frame in which nothing changed", 0.02),
                              ("Frame/one_needle/scale:1/smooth:0", "a frame in which one needle moved", 0.10)):
        frame = render.get(name)
        if frame and full:
            share = frame["seconds"] / full["seconds"]
            row(what + ", scale 1", time_text(frame["seconds"]), f"full frame {time_text(full['seconds'])}",
                f"{share:.1%} of it", f"< {limit:.0%} of a full frame", share < limit)
    png, before = render.get("Png/scale:1"), render.get("Png/rgba_defaults/scale:1")
    if png:
        row("PNG of the scale-1 default panel, as panelview writes it", time_text(png["seconds"]),
            f"written as before: {time_text(before['seconds'])}" if before else "–",
            f"{png['seconds'] / before['seconds']:.2f}× before" if before else "–", "< 3 ms", png["seconds"] < 3e-3)
    process = host.get("Process/render_default_panel")
    if process and "times_floor" in process:
        ratio = process["times_floor"]
        row("`panelview render` of the default panel, one picture, the whole process (runs paired with the floor's)",
            time_text(process["render_s"]),
            f"loading the panel and one pass (`pass_count 1`): {time_text(process['floor_s'])}", f"{ratio:.2f}×",
            "≤ 3× the floor", ratio <= 3)
    gif_path = os.path.join(results, "gif.txt")
    if os.path.exists(gif_path):
        gif = dict(line.split() for line in open(gif_path) if len(line.split()) == 2)
        if {"gif_s", "fly_s", "mean_colour_error"} <= gif.keys():
            seconds, floor, error = float(gif["gif_s"]), float(gif["fly_s"]), float(gif["mean_colour_error"])
            before = 0.443   # the mean colour error of the GIF as it was written before (whole frames remapped by libimagequant)
            row(f"`panelview fly --gif` of the demo flight ({gif.get('frames', '?')} frames), the whole process",
                f"{time_text(seconds)}; mean colour error {error:.3f} (before: {before})",
                f"flying it to its end, one picture: {time_text(floor)}", f"{seconds / floor:.2f}×",
                f"< 10 s; colour error ≤ {before}", seconds < 10 and error <= before)
    start = host.get("Startup/panelview_run")
    if start and "times_true" in start:
        ratio = start["times_true"]
        row("`panelview run` start-up, a one-gauge scenario (runs paired with the floor's)",
            time_text(start["run_s"]), f"/bin/true {time_text(start['true_s'])}", f"{ratio:.2f}×",
            "≤ 1.5× /bin/true", ratio <= 1.5)
    load = host.get("LoadPanel/default_panel")
    if load:
        row("loading the default panel (panel.cfg, modules, every gauge)", time_text(load["seconds"]))
    heap = [host.get(f"Instances/pass/count:{n}") for n in (1, 16, 64)]
    def marginal(runs, counter):
        """What one more instance adds: between 1 and 64 of every gauge."""
        first, last = runs[0], runs[-1]
        return (last[counter] * last["instances"] - first[counter] * first["instances"]) / (
            last["instances"] - first["instances"])

    if all(heap):
        per = [r["heap_bytes_per_instance"] for r in heap]
        row("heap per gauge instance, 1 / 16 / 64 of every gauge (decoded bitmaps shared among them)",
            " / ".join(f"{b / 1024:.1f} KiB" for b in per) + f"; one more: {marginal(heap, 'heap_bytes_per_instance') / 1024:.1f} KiB",
            target="flat", met=per[2] <= per[0] * 1.25)
        per = [r["pass_ns_per_instance"] for r in heap]
        row("update time per gauge instance, 1 / 16 / 64 of every gauge", " / ".join(time_text(t) for t in per),
            target="flat", met=per[2] <= per[0] * 1.5)
    drawn = [instances.get(f"Instances/draw/count:{n}") for n in (1, 16, 64)]
    if all(drawn):
        per = [r["draw_ns_per_instance"] for r in drawn]
        row("drawing time per gauge instance, 1 / 16 / 64 of every gauge", " / ".join(time_text(t) for t in per),
            target="flat", met=per[2] <= per[0] * 1.5)
        per = [r["drawn_heap_bytes_per_instance"] for r in drawn]
        row("heap per gauge instance added by drawing it, 1 / 16 / 64 of every gauge",
            " / ".join(f"{b / 1024:.1f} KiB" for b in per) + f"; one more: {marginal(drawn, 'drawn_heap_bytes_per_instance') / 1024:.1f} KiB",
            target="flat", met=per[2] <= max(per[0], 1024) * 1.25)
    rates_path = os.path.join(results, "fuzz_rates.txt")
    if os.path.exists(rates_path):
        rates = dict(line.split() for line in open(rates_path) if line.strip())
        corpus, floor = float(rates["corpus_runs_per_s"]), float(rates["empty_input_runs_per_s"])
        row("gauge fuzzer on its corpus (sanitizer build), executions a second", f"{corpus:,.0f}",
            f"the empty input {floor:,.0f}/s", f"{corpus / floor:.2f} of it",
            "≥ 5× the 100/s before: 500/s", corpus >= 500)

    live_page = os.path.join(results, "live_page.json")
    if os.path.exists(live_page):
        live = json.load(open(live_page))
        percent = 100 * live["cpu_seconds"] / live["wall_seconds"]
        row(f"the live page (`panelview serve`), one browser, demo flight playing, frames at scale {live['scale']}:"
            " server CPU", f"{percent:.1f}% of one core; {live['pieces_per_second']:.0f} frame pieces a second,"
            f" {live['piece_bytes'] / 1024:.1f} KiB each", target="< 10% of one core", met=percent < 10)

    feed_path = os.path.join(results, "flightgear_feed.json")
    if os.path.exists(feed_path):
        feed = json.load(open(feed_path))
        percent = 100 * feed["cpu_seconds"] / feed["wall_seconds"]
        row("the live page fed FlightGear's datagrams (a recorded c172p stream replayed), one browser, frames at"
            " scale 1: server CPU", f"{percent:.1f}% of one core; {feed['datagrams_per_second']:.0f} datagrams and"
            f" {feed['pieces_per_second']:.0f} frame pieces a second", target="< 10% of one core at 20 datagrams a second",
            met=percent < 10)
        delays = sorted(feed["delays_ms"])
        if delays:
            def quantile(q):
                return delays[min(len(delays) - 1, int(q * len(delays)))]
            row(f"a datagram's arrival to the frame piece that shows it, in the browser ({len(delays)} airspeed steps)",
                f"median {quantile(0.5):.0f} ms; 90% within {quantile(0.9):.0f} ms; longest {delays[-1]:.0f} ms",
                target="within one pass, 56 ms (90% of steps)", met=quantile(0.9) <= 1000 / 18)

    stamp = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    table = "\n".join([
        BEGIN,
        f"Written by `scripts/bench` on {platform.node() or 'this machine'} ({os.cpu_count()} cores), {stamp};"
        " medians of 5 runs (Google Benchmark), each floor measured in the same process"
        " (tests/bench/README.md names every benchmark).",
        "",
        "| what | measured | floor, same run | against the floor | target | |",
        "|---|---|---|---|---|---|",
        *rows,
        END,
    ])
    text = open(readme).read()
    if BEGIN in text and END in text:
        text = text[:text.index(BEGIN)] + table + text[text.index(END) + len(END):]
    else:
        section = ("## Performance\n\n`scripts/bench` builds and runs the benchmarks and writes this table"
                   " from its own run (`--no-fuzzer` leaves out the gauge fuzzer, whose sanitizer build is"
                   " long).\n\n" + table + "\n\n")
        text = text.replace("## Layout\n", section + "## Layout\n", 1)
    open(readme, "w").write(text)


if __name__ == "__main__":
    main()
