#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The VELMORA developers
#
# SPDX-License-Identifier: MIT

"""The Kubernetes manifest check finds what it is there to find.

Each case takes one of contrib/kubernetes's manifests, changes one thing and
expects the check to name it at its path; the changes the manifests' comments
suggest must pass. The command itself is run on a misspelled fixture and on
files that are not sound YAML.
"""

import copy
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # nothing written into the source tree

import check_kubernetes_manifests as check  # noqa: E402

if check.yaml is None:
    print("skipped: python3 has no yaml module (Debian: python3-yaml)")
    sys.exit(77)

MANIFESTS = os.path.join(HERE, "..", "..", "contrib", "kubernetes")
HOSTPATH = "velmora-depth-hostpath.yaml"
PVC = "velmora-depth-pvc.yaml"

POD = "spec.template.spec"
CONTAINER = f"{POD}.containers[0]"
TERM = f"{POD}.affinity.podAntiAffinity.requiredDuringSchedulingIgnoredDuringExecution[0]"
CLAIM = f"{POD}.volumes[0].ephemeral.volumeClaimTemplate"


def load(name):
    with open(os.path.join(MANIFESTS, name), encoding="utf-8") as file:
        documents = [document for document in check.yaml.safe_load_all(file) if document is not None]
    assert len(documents) == 1, f"{name}: one document expected"
    return documents[0]


def steps(path):
    """spec.template.spec.containers[0].args -> spec, template, spec, containers, 0, args"""
    for part in path.split("."):
        name, *indexes = part.replace("]", "").split("[")
        yield name
        yield from (int(index) for index in indexes)


def holder(document, path):
    *parents, last = steps(path)
    for step in parents:
        document = document[step]
    return document, last


def rename(path, name):
    def change(document):
        parent, key = holder(document, path)
        parent[name] = parent.pop(key)
    return change


def put(path, value):
    def change(document):
        parent, key = holder(document, path)
        parent[key] = value
    return change


def drop(path):
    def change(document):
        parent, key = holder(document, path)
        del parent[key]
    return change


def both(*changes):
    def change(document):
        for each in changes:
            each(document)
    return change


def args_without(word):
    def change(document):
        holder(document, f"{CONTAINER}.args")[0]["args"].remove(word)
    return change


# (manifest, change, the path named, what the message says)
FAULTS = [
    # Fields that are not there, at every level.
    (HOSTPATH, rename("spec", "specs"), "specs", "not a field of Job"),
    (HOSTPATH, rename("spec", "specs"), "spec", "missing, Job needs it"),
    (HOSTPATH, rename("spec.completionMode", "completionmode"), "spec.completionmode", "not a field of JobSpec"),
    (PVC, rename("spec.template.metadata.labels", "label"), "spec.template.metadata.label",
     "not a field of ObjectMeta"),
    (HOSTPATH, rename(f"{POD}.securityContext.runAsNonRoot", "runAsNonroot"),
     f"{POD}.securityContext.runAsNonroot", "not a field of PodSecurityContext"),
    (HOSTPATH, rename(f"{CONTAINER}.volumeMounts", "volumeMount"), f"{CONTAINER}.volumeMount",
     "not a field of Container"),
    (HOSTPATH, rename(f"{CONTAINER}.volumeMounts[0].mountPath", "path"), f"{CONTAINER}.volumeMounts[0].path",
     "not a field of VolumeMount"),
    # fsGroup is the pod's, not the container's.
    (PVC, put(f"{CONTAINER}.securityContext.fsGroup", 10001), f"{CONTAINER}.securityContext.fsGroup",
     "not a field of SecurityContext"),
    (HOSTPATH, rename(f"{TERM}.topologyKey", "topologykey"), f"{TERM}.topologykey", "not a field of PodAffinityTerm"),
    (HOSTPATH, rename(f"{TERM}.topologyKey", "topologykey"), f"{TERM}.topologyKey",
     "missing, PodAffinityTerm needs it"),
    (HOSTPATH, rename(f"{TERM}.labelSelector.matchLabels", "matchLabel"), f"{TERM}.labelSelector.matchLabel",
     "not a field of LabelSelector"),
    (HOSTPATH, rename(f"{POD}.volumes[0].hostPath.path", "paht"), f"{POD}.volumes[0].hostPath.paht",
     "not a field of HostPathVolumeSource"),
    (PVC, rename(f"{CLAIM}.spec.storageClassName", "storageClass"), f"{CLAIM}.spec.storageClass",
     "not a field of PersistentVolumeClaimSpec"),
    (PVC, rename(f"{CLAIM}.spec.resources.requests", "request"), f"{CLAIM}.spec.resources.request",
     "not a field of VolumeResourceRequirements"),
    # Values of another type than the field's.
    (HOSTPATH, put("spec.completions", "3"), "spec.completions", "'3' is not an integer"),
    (HOSTPATH, put(f"{POD}.securityContext.runAsNonRoot", "true"), f"{POD}.securityContext.runAsNonRoot",
     "'true' is not true or false"),
    (HOSTPATH, put(f"{CONTAINER}.resources.requests.memory", "128MB"), f'{CONTAINER}.resources.requests["memory"]',
     "is not a quantity"),
    (HOSTPATH, put(f"{CONTAINER}.args", "--json"), f"{CONTAINER}.args", "a list expected"),
    (HOSTPATH, put(f"{CONTAINER}.securityContext.capabilities", ["ALL"]), f"{CONTAINER}.securityContext.capabilities",
     "Capabilities expected"),
    # An unquoted yes is YAML's true, and a label's value must be a string.
    (HOSTPATH, put(f"{POD}.nodeSelector", {"velmora.example.com/measure": True}),
     f'{POD}.nodeSelector["velmora.example.com/measure"]', "True is not a string"),
    (HOSTPATH, put(f"{POD}.securityContext.seccompProfile.type", None), f"{POD}.securityContext.seccompProfile.type",
     "no value"),
    (HOSTPATH, put(f"{POD}.restartPolicy", "Nevr"), f"{POD}.restartPolicy", "'Nevr' is not one of"),
    (HOSTPATH, put(f"{POD}.volumes[0].hostPath.type", "Dir"), f"{POD}.volumes[0].hostPath.type", "is not one of"),
    (PVC, put(f"{CLAIM}.spec.accessModes", ["ReadWriteOnce", "RWX"]), f"{CLAIM}.spec.accessModes[1]",
     "'RWX' is not one of"),
    # Kinds the check does not know.
    (HOSTPATH, put("apiVersion", "batch/v1beta1"), "kind", "batch/v1beta1 Job is not a kind this check knows"),
    (HOSTPATH, put("kind", "CronJob"), "kind", "batch/v1 CronJob is not a kind this check knows"),
    # What the API server refuses in a Job.
    (HOSTPATH, put(f"{POD}.restartPolicy", "Always"), f"{POD}.restartPolicy", "need Never or OnFailure"),
    (HOSTPATH, drop(f"{POD}.restartPolicy"), f"{POD}.restartPolicy", "need Never or OnFailure"),
    (HOSTPATH, drop("spec.completions"), "spec.completions", "an Indexed Job needs it"),
    (HOSTPATH, put("spec.completionMode", "NonIndexed"), "spec.backoffLimitPerIndex", "only an Indexed Job"),
    (HOSTPATH, put(f"{CONTAINER}.volumeMounts[0].name", "disk"), f"{CONTAINER}.volumeMounts[0].name",
     "'disk' is not a volume of the pod"),
    (PVC, put(f"{POD}.volumes[0].emptyDir", {}), f"{POD}.volumes[0]", "one volume source needed, it has 2"),
    (HOSTPATH, put(f"{POD}.volumes", [{"name": "drive", "hostPath": {"path": "/a"}},
                                      {"name": "drive", "hostPath": {"path": "/b"}}]),
     f"{POD}.volumes[1].name", "another volume has this name too"),
    # What the manifests are for: every node at once, one pod per node, the mounted volume measured.
    (HOSTPATH, put("spec.parallelism", 1), "spec.parallelism", "the nodes would not all run at once"),
    (HOSTPATH, put(f"{TERM}.labelSelector.matchLabels", {"app.kubernetes.io/name": "other"}),
     f"{POD}.affinity.podAntiAffinity", "two could share a node"),
    (PVC, put(f"{TERM}.topologyKey", "topology.kubernetes.io/zone"), f"{POD}.affinity.podAntiAffinity",
     "two could share a node"),
    (PVC, drop(f"{POD}.affinity"), f"{POD}.affinity.podAntiAffinity", "two could share a node"),
    (HOSTPATH, put(f"{CONTAINER}.volumeMounts[0].mountPath", "/data"), f"{CONTAINER}.args",
     "velmora-cli --drive /velmora: not a volume mounted"),
    (PVC, args_without("--drive"), f"{CONTAINER}.args", "velmora-cli without --drive"),
    (HOSTPATH, args_without("--json"), f"{CONTAINER}.args", "velmora-cli without --json"),
]

# What the manifests' comments suggest, and other sound changes: (manifest, change).
SOUND = [
    (HOSTPATH, both(put(f"{POD}.securityContext.runAsNonRoot", False), put(f"{POD}.securityContext.runAsUser", 0),
                    put(f"{POD}.securityContext.runAsGroup", 0))),
    (PVC, put(f"{POD}.nodeSelector", {"velmora.example.com/measure": "yes"})),
    (PVC, put(f"{POD}.volumes[0]", {"name": "drive", "persistentVolumeClaim": {"claimName": "velmora-shared"}})),
    (HOSTPATH, both(put("spec.completions", 5), put("spec.parallelism", 5), put("spec.backoffLimit", 5))),
    (HOSTPATH, put(f"{TERM}.labelSelector", {"matchExpressions": [
        {"key": "app.kubernetes.io/name", "operator": "In", "values": ["velmora", "other"]}]})),
    (PVC, put(f"{CONTAINER}.env", [{"name": "NODE_NAME", "valueFrom": {"fieldRef": {"fieldPath": "spec.nodeName"}}}])),
]

SHARED_CLAIM = {
    "apiVersion": "v1",
    "kind": "PersistentVolumeClaim",
    "metadata": {"name": "velmora-shared"},
    "spec": {"storageClassName": "standard", "accessModes": ["ReadWriteMany"],
             "resources": {"requests": {"storage": "4Gi"}}},
}


class ManifestChanges(unittest.TestCase):
    def setUp(self):
        self.manifests = {name: load(name) for name in (HOSTPATH, PVC)}

    def test_each_fault_is_named_at_its_path(self):
        for name, change, path, message in FAULTS:
            with self.subTest(name=name, path=path, message=message):
                document = copy.deepcopy(self.manifests[name])
                change(document)
                faults = check.check_document(document)
                self.assertTrue(any(found == path and message in text for found, text in faults),
                                f"expected {path}: ...{message}..., found {faults}")

    # The manifests as they are: the other ctest test, on the command.
    def test_sound_changes_pass(self):
        for index, (name, change) in enumerate(SOUND):
            with self.subTest(name=name, case=index):
                document = copy.deepcopy(self.manifests[name])
                change(document)
                self.assertEqual(check.check_document(document), [])

    def test_a_claim_of_its_own_passes_and_is_checked(self):
        self.assertEqual(check.check_document(SHARED_CLAIM), [])
        claim = copy.deepcopy(SHARED_CLAIM)
        rename("spec.accessModes", "accessMode")(claim)
        self.assertIn(("spec.accessMode", "not a field of PersistentVolumeClaimSpec"), check.check_document(claim))


class Command(unittest.TestCase):
    """The command as ctest and a user run it: one line per fault, status 1."""

    def run_check(self, *files):
        return subprocess.run([sys.executable, os.path.join(HERE, "check_kubernetes_manifests.py"), *files],
                              capture_output=True, text=True, check=False)

    def test_the_misspelled_fixture_fails_at_the_field(self):
        fixture = os.path.join(HERE, "misspelled-job.yaml")
        result = self.run_check(fixture)
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        lines = result.stdout.splitlines()
        self.assertIn(f"{fixture}: document 1: {CONTAINER}.volumeMount: not a field of Container", lines)
        # The drive it would measure is then no mount either; nothing else is wrong.
        self.assertTrue(all(line.startswith(f"{fixture}: document 1: {CONTAINER}.") for line in lines), lines)

    def test_faults_in_the_text(self):
        cases = [
            ("a key given twice", "apiVersion: v1\napiVersion: v1\n", "not YAML: line 2: 'apiVersion' is given twice"),
            ("unclosed list", "kind: [Job\n", "not YAML: line 2:"),
            ("a list as the second document", "apiVersion: v1\nkind: PersistentVolumeClaim\nmetadata: {}\nspec: {}\n"
             "---\n- kind\n", "document 2: not a mapping of an API object"),
            ("a kind it does not know", "apiVersion: v1\nkind: Pod\n", "document 1: kind: v1 Pod is not a kind"),
        ]
        with tempfile.TemporaryDirectory() as directory:
            for description, text, expected in cases:
                with self.subTest(description):
                    name = os.path.join(directory, "manifest.yaml")
                    with open(name, "w", encoding="utf-8") as file:
                        file.write(text)
                    result = self.run_check(name)
                    self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                    self.assertIn(f"{name}: {expected}", result.stdout)


if __name__ == "__main__":
    unittest.main()
