#!/usr/bin/env python3
"""Runs every generator (gen_*.py) again into a temporary folder and compares what each writes
with the committed file of the same path; exits 1 on any difference, on a generator that fails,
on a committed file of database/content/generated that no generator writes, and on a generator
that writes anywhere but its output folder.

    python3 database/tools/check_generated.py [--jobs N]

A difference means a generator, its facts or a file it reads changed without the generated files
being written again: run the generator and commit its output.
"""

import argparse
import concurrent.futures
import difflib
import glob
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
GENERATED = os.path.join('database', 'content', 'generated')
# The checkout's folders the generators write into; none may change during the check.
WATCHED = (os.path.join(ROOT, 'database'), os.path.join(ROOT, 'app', 'share'))


def files_under(folder):
    """Paths of the files below folder, relative to it."""
    found = []
    for top, _, names in os.walk(folder):
        found.extend(os.path.relpath(os.path.join(top, name), folder) for name in names)
    return sorted(found)


def snapshot():
    state = {}
    for folder in WATCHED:
        for relative in files_under(folder):
            path = os.path.join(folder, relative)
            info = os.stat(path)
            state[path] = (info.st_size, info.st_mtime_ns)
    return state


def run(generator, out, work):
    # No bytecode caches: nothing may appear in the checkout.
    env = dict(os.environ, PYTHONDONTWRITEBYTECODE='1')
    result = subprocess.run([sys.executable, os.path.join(HERE, generator), '--out', out], cwd=work, env=env,
                            stdin=subprocess.DEVNULL, capture_output=True, text=True)
    return generator, result


def difference(relative, written):
    committed = os.path.join(ROOT, relative)
    if not os.path.exists(committed):
        return '%s: written, but not in the checkout' % relative
    with open(written, 'rb') as f:
        new = f.read()
    with open(committed, 'rb') as f:
        old = f.read()
    if new == old:
        return None
    try:
        lines = list(difflib.unified_diff(old.decode('utf-8').splitlines(), new.decode('utf-8').splitlines(),
                                          'committed/' + relative, 'generated/' + relative, lineterm='', n=1))
    except UnicodeDecodeError:
        lines = ['(binary files differ)']
    shown = lines[:40] + (['... %d more lines' % (len(lines) - 40)] if len(lines) > 40 else [])
    return '%s: differs from the committed file\n%s' % (relative, '\n'.join(shown))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--jobs', type=int, default=2)
    args = parser.parse_args()

    generators = sorted(os.path.basename(p) for p in glob.glob(os.path.join(HERE, 'gen_*.py')))
    problems = []
    writers = {}
    before = snapshot()
    with tempfile.TemporaryDirectory() as temp:
        work = os.path.join(temp, 'work')
        os.mkdir(work)
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            jobs = [pool.submit(run, g, os.path.join(temp, 'out', g[:-3]), work) for g in generators]
            for job in concurrent.futures.as_completed(jobs):
                generator, result = job.result()
                if result.returncode != 0:
                    problems.append('%s failed (exit %d):\n%s' % (generator, result.returncode, result.stderr.strip()))
        for generator in generators:
            out = os.path.join(temp, 'out', generator[:-3])
            written = files_under(out) if os.path.isdir(out) else []
            if not written:
                problems.append('%s wrote nothing under --out' % generator)
            for relative in written:
                if relative in writers:
                    problems.append('%s: written by both %s and %s' % (relative, writers[relative], generator))
                writers[relative] = generator
                found = difference(relative, os.path.join(out, relative))
                if found:
                    problems.append('%s (%s)' % (found, generator))
        for relative in files_under(work):
            problems.append('%s: written into the working folder, not under --out' % relative)
    for relative in files_under(os.path.join(ROOT, GENERATED)):
        if os.path.basename(relative).startswith('.'):
            continue
        path = os.path.join(GENERATED, relative)
        if path not in writers:
            problems.append('%s: committed, but no generator writes it' % path)
    after = snapshot()
    for path in sorted(set(before) | set(after)):
        if before.get(path) != after.get(path):
            problems.append('%s: changed in the checkout while the generators ran' % os.path.relpath(path, ROOT))

    for problem in problems:
        print(problem, file=sys.stderr)
    print('%d generators, %d files written, %d problems' % (len(generators), len(writers), len(problems)))
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
