#!/usr/bin/env python3
"""Records which of the program's functions run until the login form is drawn, into
app/startup-order.txt; the optimised link places them together (see app/CMakeLists.txt).

Usage: tools/startuporder/record.py [--build DIR] [--keep PROFILE]

It builds the program optimised without the placement, so that the list does not depend on the
last one (default build dir: build/startup-order), runs velm on the sample assets under
callgrind, headless, with no update server answering, until it tells that the login form is
drawn, ends it as Ctrl-C does, and writes every function of the program that callgrind saw
executed, by its symbol name (the run's exit is in the list too), sorted so that the file
changes only where start-up did. Run it again after changes to
what start-up does; names that no longer exist are harmless, functions missing from the list
are only placed with the rest of the code."""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUTPUT = os.path.join(ROOT, 'app', 'startup-order.txt')
HEADER = ('# Functions a velm run executes until the login form is drawn (and its exit), by symbol name, sorted.\n'
          '# Written by tools/startuporder/record.py: do not edit by hand.\n')
# The linker script takes plain section names only.
NAME = re.compile(r'^[A-Za-z_.][A-Za-z0-9_.]*$')


def fail(message):
    print(f'record.py: {message}', file=sys.stderr)
    sys.exit(1)


def build(build_dir):
    subprocess.run(['cmake', '-S', ROOT, '-B', build_dir, '-G', 'Ninja', '-DCMAKE_BUILD_TYPE=Release',
                    '-DVELM_BUILD_TESTS=OFF', '-DVELM_STARTUP_ORDER=OFF'], check=True, stdout=subprocess.DEVNULL)
    jobs = os.environ.get('VELM_JOBS', str(os.cpu_count() or 1))
    subprocess.run(['cmake', '--build', build_dir, '-j', jobs, '--target', 'velm'], check=True)
    return os.path.join(build_dir, 'app', 'velm')


def executed_functions(profile, program):
    """Names of the functions of `program` that have cost in a callgrind profile (written with
    --demangle=no and --compress-strings, its default: a name is given once, then its number)."""
    objects, functions = {}, {}
    real_program = os.path.realpath(program)
    current_object = None
    found = set()
    entry = re.compile(r'^(ob|fl|fi|fe|fn|cob|cfi|cfl|cfn)=\((\d+)\)(?: (.*))?$')
    with open(profile, encoding='utf-8', errors='replace') as f:
        for line in f:
            m = entry.match(line.rstrip('\n'))
            if not m:
                continue
            kind, number, name = m.group(1), m.group(2), m.group(3)
            if kind in ('ob', 'cob'):
                if name is not None:
                    objects[number] = os.path.realpath(name)
                if kind == 'ob':
                    current_object = objects.get(number)
            elif kind in ('fn', 'cfn'):
                if name is not None:
                    functions[number] = name
                if kind == 'fn' and current_object == real_program:
                    found.add(functions.get(number, ''))
    return sorted(n for n in found if NAME.match(n))


def with_aliases(names, program):
    """`names` and every other name of the same code: constructors and destructors have two or
    three names for one body, and callgrind reports whichever it finds first, while the body's
    section carries one of the others."""
    listing = subprocess.run(['nm', '--defined-only', '-P', program], check=True, stdout=subprocess.PIPE,
                             text=True).stdout
    by_address, address_of = {}, {}
    for line in listing.splitlines():
        fields = line.split()
        if len(fields) >= 3 and fields[1] in 'tTwWi':
            by_address.setdefault(fields[2], []).append(fields[0])
            address_of[fields[0]] = fields[2]
    found = set(names)
    for name in names:
        found.update(by_address.get(address_of.get(name), []))
    return sorted(n for n in found if NAME.match(n))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--build', default=os.path.join(ROOT, 'build', 'startup-order'),
                        help='build directory of its own (it is configured without the placement)')
    parser.add_argument('--keep', help='also keep the callgrind profile at this path')
    args = parser.parse_args()
    if not shutil.which('valgrind'):
        fail('valgrind is missing (tools/deps/install-deps.sh installs it)')
    program = build(os.path.abspath(args.build))
    with tempfile.TemporaryDirectory(prefix='velm-startup-order-') as work:
        profile = os.path.join(work, 'callgrind.out')
        env = dict(os.environ, EGL_PLATFORM='surfaceless')
        # Nothing listens on port 1: the update check fails at once, as with no network.
        errors_file = open(os.path.join(work, 'stderr.txt'), 'w+', encoding='utf-8', errors='replace')
        velm = subprocess.Popen(['valgrind', '--tool=callgrind', '--demangle=no', f'--callgrind-out-file={profile}',
                                 program, '--res-dir', os.path.join(ROOT, 'assets'),
                                 '--data-dir', os.path.join(work, 'data'), '--update-server', '127.0.0.1:1'],
                                env=env, stdout=subprocess.PIPE, stderr=errors_file, text=True)
        shown = False
        for line in velm.stdout:
            if 'login form drawn' in line:
                shown = True
                break
        velm.send_signal(signal.SIGTERM)
        velm.communicate(timeout=600)
        errors_file.seek(0)
        errors = errors_file.read()
        errors_file.close()
        if not shown or velm.returncode != 0:
            fail(f'the program did not draw its login form under callgrind (exit {velm.returncode}):\n{errors[-2000:]}')
        if args.keep:
            shutil.copyfile(profile, args.keep)
        names = with_aliases(executed_functions(profile, program), program)
    if not names:
        fail('callgrind saw none of the program\'s functions run')
    with open(OUTPUT, 'w', encoding='utf-8') as f:
        f.write(HEADER)
        f.write(''.join(n + '\n' for n in names))
    print(f'record.py: {len(names)} functions written to {os.path.relpath(OUTPUT, ROOT)}')


if __name__ == '__main__':
    main()
