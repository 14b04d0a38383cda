// A refused configuration, as the configuration error screen shows it.

export type ConfigIssueCode =
  | 'invalid_config'
  | 'invalid_type'
  | 'invalid_url'
  | 'missing_route'
  | 'missing_screen';

export interface ConfigIssue {
  path: string;
  code: ConfigIssueCode;
  message: string;
}

export interface ConfigError {
  message: string;
  issues: ConfigIssue[];
}

/** A failure record with exactly one issue that repeats the message. */
export function configError(
  message: string,
  path = 'root',
  code: ConfigIssueCode = 'invalid_config',
): ConfigError {
  return { message, issues: [{ path, code, message }] };
}

/** True for any thrown record that carries both a message and an issue list. */
export function isConfigFailureRecord(value: unknown): value is ConfigError {
  return (
    typeof value === 'object' &&
    value !== null &&
    Object.hasOwn(value, 'message') &&
    Object.hasOwn(value, 'issues')
  );
}
