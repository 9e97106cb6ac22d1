"""The kit's output: every generated file, by path below the resource root, held in memory
until the end so that a file asked for twice is made once and a clash is caught."""
import json
import os

MANIFEST = 'kit_manifest.txt'


class Output:
    def __init__(self):
        self.files = {}
        self.words = {}  # path of a picture -> the texts written on it
        self._memo = {}

    def add(self, path, data):
        if isinstance(data, str):
            data = data.encode('utf-8')
        old = self.files.get(path)
        if old is not None and old != data:
            raise ValueError(f'{path}: written twice with different contents')
        self.files[path] = data
        return path

    def once(self, path, build):
        """Adds the file `build()` returns; a path asked for again is built again and must come
        out the same (two descriptions of one file are a mistake)."""
        key = ('once', path, build.__code__ if hasattr(build, '__code__') else build)
        if key in self._memo:
            return path
        self._memo[key] = True
        data = build()
        if hasattr(data, 'px'):
            return self.image(path, data)
        return self.add(path, data)

    def image(self, path, canvas):
        self.words[path] = list(canvas.words)
        return self.add(path, canvas.jpeg() if path.endswith('.jpg') else canvas.png())

    def json(self, path, obj):
        return self.add(path, json.dumps(obj, ensure_ascii=False, indent=1) + '\n')

    def memo(self, key, build):
        if key not in self._memo:
            self._memo[key] = build()
        return self._memo[key]

    def write(self, root):
        """Writes every file below root; files a previous run made and this one did not are removed."""
        manifest = os.path.join(root, MANIFEST)
        if os.path.exists(manifest):
            with open(manifest, encoding='utf-8') as f:
                for line in f.read().splitlines():
                    old = os.path.join(root, line)
                    if line and line not in self.files and os.path.isfile(old):
                        os.remove(old)
        names = sorted(self.files)
        self.add(MANIFEST, ''.join(n + '\n' for n in names + [MANIFEST]))
        for path in sorted(self.files):
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            if os.path.exists(full):
                with open(full, 'rb') as f:
                    if f.read() == self.files[path]:
                        continue
            with open(full, 'wb') as f:
                f.write(self.files[path])


KIT = Output()
