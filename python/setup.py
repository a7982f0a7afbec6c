"""Builds the extension groebner._groebner with CMake, from the repository
that holds this directory (pip builds in place: `pip install
--no-build-isolation ./python`)."""

import os
import pathlib
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent


def has_bdist_wheel():
    """Whether setuptools can make a wheel: itself from version 70.1 on,
    through the wheel package before."""
    for module in ("setuptools.command.bdist_wheel", "wheel.bdist_wheel"):
        try:
            __import__(module)
            return True
        except ImportError:
            pass
    return False


# pip asks for a wheel (its metadata first); without the command setuptools
# would only say "invalid command 'bdist_wheel'".
if {"bdist_wheel", "dist_info", "editable_wheel"} & set(sys.argv[1:]) and not has_bdist_wheel():
    import setuptools
    sys.exit("groebner: building the package needs the `wheel` module, which this Python's "
             "setuptools %s lacks: install it (Debian: apt-get install python3-wheel; "
             "otherwise: %s -m pip install wheel), or leave out --no-build-isolation so "
             "that pip fetches the build tools itself" % (setuptools.__version__,
                                                         sys.executable))


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        if not (ROOT / "solver" / "solver.h").is_file():
            sys.exit("groebner: build from the repository's python/ directory, "
                     "so that the C++ sources are found one level up")
        if shutil.which("cmake") is None:
            sys.exit("groebner: the build runs CMake, which is not on PATH "
                     "(Debian: apt-get install cmake)")
        target = pathlib.Path(self.get_ext_fullpath(ext.name)).resolve()
        # GROEBNER_CMAKE_BUILD_DIR names a CMake build directory to use (and
        # keep), as scripts/python-test.sh does.
        build = pathlib.Path(os.environ.get("GROEBNER_CMAKE_BUILD_DIR")
                             or pathlib.Path(self.build_temp) / "cmake").resolve()
        output = build / "module"
        jobs = os.environ.get("GROEBNER_BUILD_JOBS", str(os.cpu_count() or 2))
        subprocess.check_call([
            "cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
            "-DGROEBNER_PYTHON=ON", "-DPython_EXECUTABLE=" + sys.executable,
            "-DGROEBNER_PYTHON_OUTPUT=" + str(output)])
        subprocess.check_call(["cmake", "--build", str(build), "--target", "_groebner",
                               "-j", jobs])
        built = [p for p in output.iterdir() if p.name.startswith("_groebner")]
        if len(built) != 1:
            sys.exit("groebner: the CMake build gave no single _groebner module")
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built[0], target)


setup(ext_modules=[Extension("groebner._groebner", sources=[])],
      cmdclass={"build_ext": CMakeBuild})
