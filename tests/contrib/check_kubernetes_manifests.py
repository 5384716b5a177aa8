#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The VELMORA developers
#
# SPDX-License-Identifier: MIT

"""Checks the Kubernetes manifests of contrib/kubernetes without a cluster.

Usage: check_kubernetes_manifests.py FILE...

Each YAML document must be a batch/v1 Job or a v1 PersistentVolumeClaim, and
each field in it a field of the API object it sits in, with a value of that
field's type; a key given twice in one mapping is a fault too. The objects
below know the fields the manifests use and their near neighbours, not the
whole API: a field this check does not know is reported, and belongs here once
it is looked up.

Beyond the fields, what the API server would refuse in a Job (a pod that is
restarted, a mount of no volume, ...) and what the manifests are for: every
node's pod running at once, never two on one node, and velmora-cli measuring
the volume mounted for it.

Prints one line per fault, "FILE: document N: PATH: what is wrong", and exits
with 1 when there is any, 0 when there is none, and 77 (a skipped test to ctest)
without python3's yaml module (Debian: python3-yaml).
"""

import re
import sys

try:
    import yaml
except ImportError:  # the tests skip; main() says why
    yaml = None


# The kinds of value a field takes.

class Scalar:
    def __init__(self, description, accepts):
        self.description = description
        self.accepts = accepts


def _is_integer(value):
    return isinstance(value, int) and not isinstance(value, bool)


_QUANTITY = re.compile(r"[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+|[KMGTPE]i|[numkMGTPE])?")


def _is_quantity(value):
    if isinstance(value, bool):
        return False
    if isinstance(value, (int, float)):
        return True
    return isinstance(value, str) and _QUANTITY.fullmatch(value) is not None


STRING = Scalar("a string", lambda value: isinstance(value, str))
INTEGER = Scalar("an integer", _is_integer)
BOOLEAN = Scalar("true or false", lambda value: isinstance(value, bool))
QUANTITY = Scalar("a quantity such as 500m, 128Mi or 2", _is_quantity)


class OneOf:
    def __init__(self, *values):
        self.values = values


class ListOf:
    def __init__(self, item):
        self.item = item


class MapOf:
    """A mapping of string keys, as labels or resource amounts are."""

    def __init__(self, value):
        self.value = value


class Object:
    def __init__(self, name, fields, required=()):
        self.name = name
        self.fields = fields
        self.required = required


# The API objects, from the leaves up.

OBJECT_META = Object("ObjectMeta", {
    "name": STRING,
    "generateName": STRING,
    "namespace": STRING,
    "labels": MapOf(STRING),
    "annotations": MapOf(STRING),
})

LABEL_SELECTOR_REQUIREMENT = Object("LabelSelectorRequirement", {
    "key": STRING,
    "operator": OneOf("In", "NotIn", "Exists", "DoesNotExist"),
    "values": ListOf(STRING),
}, required=("key", "operator"))

LABEL_SELECTOR = Object("LabelSelector", {
    "matchLabels": MapOf(STRING),
    "matchExpressions": ListOf(LABEL_SELECTOR_REQUIREMENT),
})

POD_AFFINITY_TERM = Object("PodAffinityTerm", {
    "labelSelector": LABEL_SELECTOR,
    "namespaceSelector": LABEL_SELECTOR,
    "namespaces": ListOf(STRING),
    "topologyKey": STRING,
    "matchLabelKeys": ListOf(STRING),
    "mismatchLabelKeys": ListOf(STRING),
}, required=("topologyKey",))

WEIGHTED_POD_AFFINITY_TERM = Object("WeightedPodAffinityTerm", {
    "weight": INTEGER,
    "podAffinityTerm": POD_AFFINITY_TERM,
}, required=("weight", "podAffinityTerm"))

_POD_AFFINITY_FIELDS = {
    "requiredDuringSchedulingIgnoredDuringExecution": ListOf(POD_AFFINITY_TERM),
    "preferredDuringSchedulingIgnoredDuringExecution": ListOf(WEIGHTED_POD_AFFINITY_TERM),
}
POD_AFFINITY = Object("PodAffinity", _POD_AFFINITY_FIELDS)
POD_ANTI_AFFINITY = Object("PodAntiAffinity", _POD_AFFINITY_FIELDS)

NODE_SELECTOR_REQUIREMENT = Object("NodeSelectorRequirement", {
    "key": STRING,
    "operator": OneOf("In", "NotIn", "Exists", "DoesNotExist", "Gt", "Lt"),
    "values": ListOf(STRING),
}, required=("key", "operator"))

NODE_SELECTOR_TERM = Object("NodeSelectorTerm", {
    "matchExpressions": ListOf(NODE_SELECTOR_REQUIREMENT),
    "matchFields": ListOf(NODE_SELECTOR_REQUIREMENT),
})

NODE_AFFINITY = Object("NodeAffinity", {
    "requiredDuringSchedulingIgnoredDuringExecution": Object("NodeSelector", {
        "nodeSelectorTerms": ListOf(NODE_SELECTOR_TERM),
    }, required=("nodeSelectorTerms",)),
    "preferredDuringSchedulingIgnoredDuringExecution": ListOf(Object("PreferredSchedulingTerm", {
        "weight": INTEGER,
        "preference": NODE_SELECTOR_TERM,
    }, required=("weight", "preference"))),
})

AFFINITY = Object("Affinity", {
    "nodeAffinity": NODE_AFFINITY,
    "podAffinity": POD_AFFINITY,
    "podAntiAffinity": POD_ANTI_AFFINITY,
})

TOLERATION = Object("Toleration", {
    "key": STRING,
    "operator": OneOf("Exists", "Equal"),
    "value": STRING,
    "effect": OneOf("NoSchedule", "PreferNoSchedule", "NoExecute"),
    "tolerationSeconds": INTEGER,
})

SECCOMP_PROFILE = Object("SeccompProfile", {
    "type": OneOf("RuntimeDefault", "Localhost", "Unconfined"),
    "localhostProfile": STRING,
}, required=("type",))

SECURITY_CONTEXT = Object("SecurityContext", {
    "allowPrivilegeEscalation": BOOLEAN,
    "capabilities": Object("Capabilities", {
        "add": ListOf(STRING),
        "drop": ListOf(STRING),
    }),
    "privileged": BOOLEAN,
    "readOnlyRootFilesystem": BOOLEAN,
    "runAsGroup": INTEGER,
    "runAsNonRoot": BOOLEAN,
    "runAsUser": INTEGER,
    "seccompProfile": SECCOMP_PROFILE,
})

POD_SECURITY_CONTEXT = Object("PodSecurityContext", {
    "fsGroup": INTEGER,
    "fsGroupChangePolicy": OneOf("OnRootMismatch", "Always"),
    "runAsGroup": INTEGER,
    "runAsNonRoot": BOOLEAN,
    "runAsUser": INTEGER,
    "seccompProfile": SECCOMP_PROFILE,
    "supplementalGroups": ListOf(INTEGER),
})

RESOURCE_REQUIREMENTS = Object("ResourceRequirements", {
    "limits": MapOf(QUANTITY),
    "requests": MapOf(QUANTITY),
})

ENV_VAR = Object("EnvVar", {
    "name": STRING,
    "value": STRING,
    "valueFrom": Object("EnvVarSource", {
        "fieldRef": Object("ObjectFieldSelector", {
            "apiVersion": STRING,
            "fieldPath": STRING,
        }, required=("fieldPath",)),
        "resourceFieldRef": Object("ResourceFieldSelector", {
            "containerName": STRING,
            "resource": STRING,
            "divisor": QUANTITY,
        }, required=("resource",)),
        "configMapKeyRef": Object("ConfigMapKeySelector", {
            "name": STRING,
            "key": STRING,
            "optional": BOOLEAN,
        }, required=("key",)),
    }),
}, required=("name",))

VOLUME_MOUNT = Object("VolumeMount", {
    "name": STRING,
    "mountPath": STRING,
    "readOnly": BOOLEAN,
    "subPath": STRING,
    "subPathExpr": STRING,
    "mountPropagation": OneOf("None", "HostToContainer", "Bidirectional"),
}, required=("name", "mountPath"))

CONTAINER = Object("Container", {
    "name": STRING,
    "image": STRING,
    "imagePullPolicy": OneOf("Always", "IfNotPresent", "Never"),
    "command": ListOf(STRING),
    "args": ListOf(STRING),
    "workingDir": STRING,
    "env": ListOf(ENV_VAR),
    "resources": RESOURCE_REQUIREMENTS,
    "securityContext": SECURITY_CONTEXT,
    "volumeMounts": ListOf(VOLUME_MOUNT),
    "terminationMessagePath": STRING,
    "terminationMessagePolicy": OneOf("File", "FallbackToLogsOnError"),
}, required=("name", "image"))

PERSISTENT_VOLUME_CLAIM_SPEC = Object("PersistentVolumeClaimSpec", {
    "accessModes": ListOf(OneOf("ReadWriteOnce", "ReadOnlyMany", "ReadWriteMany", "ReadWriteOncePod")),
    "storageClassName": STRING,
    "resources": Object("VolumeResourceRequirements", {
        "limits": MapOf(QUANTITY),
        "requests": MapOf(QUANTITY),
    }),
    "volumeMode": OneOf("Filesystem", "Block"),
    "volumeName": STRING,
    "selector": LABEL_SELECTOR,
})

# The sources a volume can have; a volume has exactly one.
VOLUME_SOURCES = {
    "hostPath": Object("HostPathVolumeSource", {
        "path": STRING,
        "type": OneOf("", "DirectoryOrCreate", "Directory", "FileOrCreate", "File", "Socket",
                      "CharDevice", "BlockDevice"),
    }, required=("path",)),
    "persistentVolumeClaim": Object("PersistentVolumeClaimVolumeSource", {
        "claimName": STRING,
        "readOnly": BOOLEAN,
    }, required=("claimName",)),
    "ephemeral": Object("EphemeralVolumeSource", {
        "volumeClaimTemplate": Object("PersistentVolumeClaimTemplate", {
            "metadata": OBJECT_META,
            "spec": PERSISTENT_VOLUME_CLAIM_SPEC,
        }, required=("spec",)),
    }),
    "emptyDir": Object("EmptyDirVolumeSource", {
        "medium": OneOf("", "Memory"),
        "sizeLimit": QUANTITY,
    }),
}

VOLUME = Object("Volume", {"name": STRING, **VOLUME_SOURCES}, required=("name",))

POD_SPEC = Object("PodSpec", {
    "containers": ListOf(CONTAINER),
    "initContainers": ListOf(CONTAINER),
    "volumes": ListOf(VOLUME),
    "restartPolicy": OneOf("Always", "OnFailure", "Never"),
    "affinity": AFFINITY,
    "nodeSelector": MapOf(STRING),
    "tolerations": ListOf(TOLERATION),
    "securityContext": POD_SECURITY_CONTEXT,
    "serviceAccountName": STRING,
    "automountServiceAccountToken": BOOLEAN,
    "enableServiceLinks": BOOLEAN,
    "priorityClassName": STRING,
    "terminationGracePeriodSeconds": INTEGER,
    "activeDeadlineSeconds": INTEGER,
}, required=("containers",))

JOB = Object("Job", {
    "apiVersion": STRING,
    "kind": STRING,
    "metadata": OBJECT_META,
    "spec": Object("JobSpec", {
        "template": Object("PodTemplateSpec", {
            "metadata": OBJECT_META,
            "spec": POD_SPEC,
        }, required=("spec",)),
        "completions": INTEGER,
        "parallelism": INTEGER,
        "completionMode": OneOf("NonIndexed", "Indexed"),
        "backoffLimit": INTEGER,
        "backoffLimitPerIndex": INTEGER,
        "maxFailedIndexes": INTEGER,
        "activeDeadlineSeconds": INTEGER,
        "ttlSecondsAfterFinished": INTEGER,
        "suspend": BOOLEAN,
        "selector": LABEL_SELECTOR,
        "manualSelector": BOOLEAN,
        "podReplacementPolicy": OneOf("TerminatingOrFailed", "Failed"),
    }, required=("template",)),
}, required=("metadata", "spec"))

PERSISTENT_VOLUME_CLAIM = Object("PersistentVolumeClaim", {
    "apiVersion": STRING,
    "kind": STRING,
    "metadata": OBJECT_META,
    "spec": PERSISTENT_VOLUME_CLAIM_SPEC,
}, required=("metadata", "spec"))

KINDS = {
    ("batch/v1", "Job"): JOB,
    ("v1", "PersistentVolumeClaim"): PERSISTENT_VOLUME_CLAIM,
}


# Walking a document against the objects.

def _field_path(path, key):
    if not isinstance(key, str):
        return f"{path}[{key!r}]"
    return f"{path}.{key}" if path else key


def _walk(value, schema, path, faults):
    if value is None:
        faults.append((path, "no value: give one or leave the field out"))
    elif isinstance(schema, Object):
        if not isinstance(value, dict):
            faults.append((path, f"{schema.name} expected, an object"))
            return
        for key, item in value.items():
            if key not in schema.fields:
                faults.append((_field_path(path, key), f"not a field of {schema.name}"))
            else:
                _walk(item, schema.fields[key], _field_path(path, key), faults)
        for key in schema.required:
            if key not in value:
                faults.append((_field_path(path, key), f"missing, {schema.name} needs it"))
    elif isinstance(schema, ListOf):
        if not isinstance(value, list):
            faults.append((path, "a list expected"))
            return
        for index, item in enumerate(value):
            _walk(item, schema.item, f"{path}[{index}]", faults)
    elif isinstance(schema, MapOf):
        if not isinstance(value, dict):
            faults.append((path, "a mapping expected"))
            return
        for key, item in value.items():
            if not isinstance(key, str):
                faults.append((f"{path}[{key!r}]", "keys are strings (quote it)"))
            _walk(item, schema.value, f'{path}["{key}"]', faults)
    elif isinstance(schema, OneOf):
        if value not in schema.values:
            faults.append((path, f"{value!r} is not one of {', '.join(map(repr, schema.values))}"))
    elif not schema.accepts(value):
        faults.append((path, f"{value!r} is not {schema.description}"))


# What the API server refuses in a Job beyond its fields' types, and what the
# manifests here are for.

def _get(document, *keys):
    """document[key][key]..., or None where the document has another shape."""
    for key in keys:
        if isinstance(key, int):
            if not isinstance(document, list) or key >= len(document):
                return None
        elif not isinstance(document, dict) or key not in document:
            return None
        document = document[key]
    return document


def _mapping(document, *keys):
    value = _get(document, *keys)
    return value if isinstance(value, dict) else {}


def _list(document, *keys):
    value = _get(document, *keys)
    return value if isinstance(value, list) else []


def _selects(selector, labels):
    """Whether a LabelSelector selects the pods of these labels."""
    if not isinstance(selector, dict) or not selector:
        return False
    if any(labels.get(key) != value for key, value in _mapping(selector, "matchLabels").items()):
        return False
    for requirement in _list(selector, "matchExpressions"):
        key, operator = _get(requirement, "key"), _get(requirement, "operator")
        values = _list(requirement, "values")
        present = key in labels
        if not {"In": present and labels.get(key) in values,
                "NotIn": not present or labels.get(key) not in values,
                "Exists": present,
                "DoesNotExist": not present}.get(operator, False):
            return False
    return True


def _check_job(job, faults):
    spec = _mapping(job, "spec")
    pod = _mapping(spec, "template", "spec")
    pod_path = "spec.template.spec"

    if _get(pod, "restartPolicy") not in ("Never", "OnFailure"):
        faults.append((f"{pod_path}.restartPolicy", "a Job's pods need Never or OnFailure (Always is the default)"))
    indexed = _get(spec, "completionMode") == "Indexed"
    if indexed and "completions" not in spec:
        faults.append(("spec.completions", "missing, an Indexed Job needs it"))
    if "backoffLimitPerIndex" in spec and not indexed:
        faults.append(("spec.backoffLimitPerIndex", "only an Indexed Job has it"))

    volumes = [_get(volume, "name") for volume in _list(pod, "volumes")]
    for index, volume in enumerate(_list(pod, "volumes")):
        sources = [key for key in volume if key in VOLUME_SOURCES] if isinstance(volume, dict) else []
        if len(sources) != 1:
            faults.append((f"{pod_path}.volumes[{index}]", f"one volume source needed, it has {len(sources)}"))
        if volumes.count(_get(volume, "name")) > 1:
            faults.append((f"{pod_path}.volumes[{index}].name", "another volume has this name too"))
    for index, container in enumerate(_list(pod, "containers")):
        container_path = f"{pod_path}.containers[{index}]"
        mounts = _list(container, "volumeMounts")
        for mount_index, mount in enumerate(mounts):
            if _get(mount, "name") not in volumes:
                faults.append((f"{container_path}.volumeMounts[{mount_index}].name",
                               f"{_get(mount, 'name')!r} is not a volume of the pod"))
        _check_velmora_command(container, [_get(mount, "mountPath") for mount in mounts], container_path, faults)

    # Every node's pod at once, never two on one node.
    if _get(spec, "parallelism") != _get(spec, "completions"):
        faults.append(("spec.parallelism", "not the same as spec.completions: the nodes would not all run at once"))
    labels = _mapping(spec, "template", "metadata", "labels")
    terms = _list(pod, "affinity", "podAntiAffinity", "requiredDuringSchedulingIgnoredDuringExecution")
    if not any(_get(term, "topologyKey") == "kubernetes.io/hostname" and _selects(_get(term, "labelSelector"), labels)
               for term in terms):
        faults.append((f"{pod_path}.affinity.podAntiAffinity",
                       "no required term on kubernetes.io/hostname that selects the Job's own pods: "
                       "two could share a node"))


def _check_velmora_command(container, mount_paths, path, faults):
    words = _list(container, "command") + _list(container, "args")
    if not any("velmora-cli" in str(word) for word in words):
        return
    if "--json" not in words:
        faults.append((f"{path}.args", "velmora-cli without --json: the log would hold the report, not JSON"))
    if "--drive" not in words[:-1]:
        faults.append((f"{path}.args", "velmora-cli without --drive: it would measure the drive list's default, "
                                       "not a volume"))
    elif (drive := words[words.index("--drive") + 1]) not in mount_paths:
        faults.append((f"{path}.args", f"velmora-cli --drive {drive}: not a volume mounted in the container, "
                                       "so it would measure something else"))


def check_document(document):
    """The faults of one YAML document, as (path, what is wrong)."""
    if not isinstance(document, dict):
        return [("", "not a mapping of an API object")]
    kind = (document.get("apiVersion"), document.get("kind"))
    schema = KINDS.get(kind)
    if schema is None:
        known = ", ".join(f"{version} {name}" for version, name in KINDS)
        return [("kind", f"{kind[0]} {kind[1]} is not a kind this check knows ({known})")]
    faults = []
    _walk(document, schema, "", faults)
    if schema is JOB:
        _check_job(document, faults)
    return faults


if yaml is not None:
    class _UniqueKeyLoader(yaml.SafeLoader):
        """Refuses a key given twice in a mapping; plain PyYAML keeps the last."""

        def construct_mapping(self, node, deep=False):
            seen = set()
            for key_node, _ in node.value:
                key = self.construct_object(key_node, deep=deep)
                if key in seen:
                    raise yaml.constructor.ConstructorError(
                        None, None, f"{key!r} is given twice", key_node.start_mark)
                seen.add(key)
            return super().construct_mapping(node, deep)


def check_text(text):
    """The faults of a YAML stream, as (document number, path, what is wrong)."""
    try:
        documents = list(yaml.load_all(text, Loader=_UniqueKeyLoader))
    except yaml.YAMLError as error:
        mark = getattr(error, "problem_mark", None)
        where = f"line {mark.line + 1}: " if mark else ""
        return [(0, "", f"not YAML: {where}{getattr(error, 'problem', None) or error}")]
    faults = []
    for number, document in enumerate(documents, start=1):
        if document is not None:  # an empty document, as after a trailing ---
            faults += [(number, path, message) for path, message in check_document(document)]
    return faults


def main(arguments):
    if yaml is None:
        print("skipped: python3 has no yaml module (Debian: python3-yaml)")
        return 77
    if not arguments:
        print("usage: check_kubernetes_manifests.py FILE...", file=sys.stderr)
        return 2
    status = 0
    for name in arguments:
        with open(name, encoding="utf-8") as file:
            faults = check_text(file.read())
        for number, path, message in faults:
            where = "".join(f"{part}: " for part in (number and f"document {number}", path) if part)
            print(f"{name}: {where}{message}")
        status = status or int(bool(faults))
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
